// The page around the game: its options from the address, the saved progress kept in the
// browser's IndexedDB, the loading bar, and what a phone needs (full screen and sound on the
// first touch, a hint to turn it sideways). The game itself is crestline.js.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const savesDir = "/saves";

  // The runner's options that make sense in a page, as ?scene=Level0&autopilot=1&seed=7
  // (&seconds=, &watch=, &report=1 too, for tests).
  function gameArguments() {
    const args = ["--store", savesDir + "/progress.db"];
    for (const name of ["scene", "seed", "seconds"]) {
      if (params.has(name)) args.push("--" + name, params.get(name));
    }
    for (const watched of params.getAll("watch")) args.push("--watch", watched);
    if (params.get("autopilot") === "1") args.push("--autopilot");
    if (params.get("report") === "1") args.push("--report", "-");
    return args;
  }

  const notice = document.getElementById("notice");
  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
    setTimeout(() => { notice.hidden = true; }, 10000);
  }

  // The progress lives in memory while the game runs and is copied to IndexedDB after each
  // committed flush. A browser that will not keep it (private browsing, no space left) is
  // told of once, and the game plays on with what it has.
  // asked: commits the game told of; keptUpTo: how many of them IndexedDB holds.
  // otherTab: another tab of the game holds the progress; this one keeps nothing.
  const saves = { refused: false, otherTab: false, syncing: false, again: false, asked: 0, keptUpTo: 0 };
  function refuse(why) {
    if (saves.refused) return;
    saves.refused = true;
    console.warn("page: this browser does not keep the saved progress (" + why + ")");
    say("This browser will not keep your progress (private browsing, or no space left): play on, but it will not be saved.");
  }
  function keepSaves(asked = true) {
    if (asked) saves.asked++;
    if (saves.refused || saves.otherTab) return;
    if (saves.syncing) { saves.again = true; return; }
    saves.syncing = true;
    const upTo = saves.asked;
    FS.syncfs(false, (error) => {
      saves.syncing = false;
      if (error) refuse(error.message || String(error));
      else saves.keptUpTo = upTo;
      if (saves.again) { saves.again = false; keepSaves(false); }
    });
  }

  const progress = document.getElementById("progress");
  const status = document.getElementById("status");
  const loading = document.getElementById("loading");
  const frameTimes = [];
  const frameStarts = [];
  let frameStart = 0;
  const benchFrames = Number(params.get("bench") || 0);
  let failed = false;

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: gameArguments(),
    preRun: [function () {
      // Where the online check asks (a test's own server); the settings' address otherwise.
      if (params.has("probe")) ENV.CRESTLINE_PROBE_ADDRESS = params.get("probe");
      FS.mkdir(savesDir);
      try {
        if (!window.indexedDB) throw new Error("no IndexedDB");
        FS.mount(IDBFS, {}, savesDir);
      } catch (error) {
        refuse(error.message);
        return;
      }
      addRunDependency("saves");
      const load = () => new Promise((loaded) => FS.syncfs(true, (error) => {
        if (error) refuse(error.message || String(error));
        removeRunDependency("saves");
        loaded();
      }));
      // One tab at a time keeps the progress, as one game at a time uses a store: a tab
      // opened beside a playing one starts from the same progress and keeps none of its
      // own, so neither overwrites the other's.
      if (!navigator.locks) { load(); return; }
      navigator.locks.request("crestline-saves", { ifAvailable: true }, (lock) => {
        if (!lock) {
          saves.otherTab = true;
          console.warn("page: the game is open in another tab, which keeps the progress");
          say("Crestline is open in another tab: this one plays, but only the other keeps your progress.");
        }
        return load().then(() => (lock ? new Promise(() => {}) : undefined));  // held while the page lives
      });
    }],
    // "Downloading data... (1200/3900)" while the data package comes.
    setStatus: function (text) {
      if (failed) return;  // the failure line stays
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) progress.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
      else if (text) progress.style.width = "100%";
      status.textContent = text ? text.replace(/\s*\(.*\)$/, "") : "Starting…";
    },
    preMainLoop: function () {
      frameStart = performance.now();
      frameStarts.push(frameStart);
    },
    postMainLoop: function () {
      const now = performance.now();
      if (frameTimes.length === 0) {
        // Milliseconds from the page's navigation to the game's first frame on screen.
        window.crestlineFirstFrameMs = now;
        console.log("page: first frame after " + now.toFixed(0) + " ms");
        loading.hidden = true;
        loading.style.display = "none";
      }
      frameTimes.push(now - frameStart);
      if (benchFrames > 0 && frameTimes.length === benchFrames + 1) {
        // The first frame prepares the world's pictures; the rest are the steady drive.
        const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
        const work = frameTimes.slice(1);
        // From one frame's start to the next: the rate the browser calls the game at.
        const intervals = frameStarts.slice(2).map((t, i) => t - frameStarts[i + 1]);
        window.crestlineBench = { frames: work.length, medianMs: median(work), worstMs: Math.max(...work),
                                  medianIntervalMs: median(intervals), heapMiB: Module.HEAP8.length / 1048576 };
        console.log("bench: median frame " + median(work).toFixed(3) + " ms over " + work.length + " frames");
      }
    },
    crestlineKeepSaves: () => keepSaves(),
    crestlineEnded: function (why) {
      say(why === "failed" ? "The game stopped with an error; reload the page to play again."
                           : "The game has ended; reload the page to play again.");
    },
    print: (text) => console.log(text),
    // The game's own failure line ("crestline: <why>": a scene that is not there, a broken
    // file) is shown on the page too, where a player can read it.
    printErr: (text) => {
      console.error(text);
      if (text.startsWith("crestline: ")) {
        failed = true;
        loading.hidden = false;
        loading.style.display = "";
        status.textContent = text.slice("crestline: ".length);
      }
    },
  };

  // What the tests (and anyone at the console) may ask the game.
  window.crestline = {
    state: () => JSON.parse(Module.UTF8ToString(Module._crestline_state())),
    // {x, y} in CSS pixels of the page (and worldX, worldY), or null.
    where: (path) => {
      const at = JSON.parse(Module.ccall("crestline_where", "string", ["string"], [path]));
      if (!at) return null;
      const box = Module.canvas.getBoundingClientRect();
      return { x: box.left + at.u * box.width, y: box.top + at.v * box.height, worldX: at.worldX, worldY: at.worldY };
    },
    saves: saves,
    frames: () => frameTimes.length,
  };

  // A phone's first touch takes the whole screen (landscape where the browser lets a page
  // lock it). The sound needs no help here: SDL's audio resumes the browser's silenced audio
  // on the first touch, click or key by itself.
  function firstTouch() {
    removeEventListener("touchstart", firstTouch, true);
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: "hide" })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
  }
  addEventListener("touchstart", firstTouch, true);
  // Long presses on a pedal must not open the browser's menu.
  document.getElementById("canvas").addEventListener("contextmenu", (event) => event.preventDefault());
})();
