// The browser build in a real browser: node web/tests/web_test.js PAGE_DIR DESKTOP_BINARY.
// Serves the page on loopback and plays it in headless Chromium on a phone-sized touch
// screen. Prints one line per case ("ok"/"not ok"), then the measured figures; exits 1 if a
// case failed. Screenshots go to PAGE_DIR/../test-output/.
"use strict";
const assert = require("assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { serve } = require("../serve.js");
const { launch, phone } = require("./browser.js");
const { GameTab, sleep } = require("./page_driver.js");

const pageDir = path.resolve(process.argv[2] || "build-web/page");
const desktop = process.argv[3] || "build/crestline";
const output = path.join(pageDir, "..", "test-output");
fs.mkdirSync(output, { recursive: true });

const cases = [];
const test = (name, run) => cases.push({ name, run });
const figures = {};

// Menu to Level0 by taps, as a new player on a phone goes: the privacy prompt, Agree, Play,
// Select (the world), Select (the car).
async function tapIntoLevel0(tab) {
  await tab.tap("PolicyPanel/AgreeButton");
  await tab.gone("PolicyPanel/AgreeButton");
  await tab.tap("MainPanel/PlayButton");
  await tab.tap("WorldPanel/SelectButton");
  await tab.tap("CarPanel/SelectButton");
  await tab.until(async () => (await tab.state()).scene === "Level0", "Level0 loaded", 60000);
  await tab.shown("GasPedal");
}

// Waits for the store's next write (it writes at most every 3 s), then until IndexedDB holds
// every commit the game made.
async function savesSettled(tab) {
  await sleep(3500);
  await tab.until(() => tab.page.evaluate(() => {
    const saves = window.crestline.saves;
    return saves.asked > 0 && saves.keptUpTo === saves.asked && !saves.syncing;
  }), "the saved progress kept in IndexedDB", 20000);
}

test("a new player on a phone: the privacy prompt, Agree, Play, Select, Select, then the gas held drives 50 m in 10 s; a reload keeps the coins", async (browser, site) => {
  const tab = await GameTab.open(browser, site);
  await tab.shown("PolicyPanel/AgreeButton");
  figures.firstFrameMs = await tab.page.evaluate(() => window.crestlineFirstFrameMs);
  const menuColours = await tab.screenshot(path.join(output, "menu-phone.png"));
  assert.ok(menuColours > 40, "the menu screenshot shows " + menuColours + " colours");
  // The first touch takes the whole screen, and the sound plays (headless Chromium never
  // holds it back, as a phone's browser does until the first touch).
  await tapIntoLevel0(tab);
  assert.equal(await tab.page.evaluate(() => Module.SDL2.audioContext.state), "running");
  assert.ok(await tab.page.evaluate(() => document.fullscreenElement !== null), "full screen after the first touch");

  const gas = await tab.where("GasPedal");
  const start = await tab.state();
  await tab.fingers("touchStart", [{ id: 1, ...gas }]);
  const after = await tab.untilGameTime(start.t + 10);
  await tab.fingers("touchEnd", []);
  assert.ok(after.distance >= 50, "drove " + after.distance + " m in 10 s of game time");
  const runColours = await tab.screenshot(path.join(output, "run-phone.png"));
  assert.ok(runColours > 40, "the run screenshot shows " + runColours + " colours");

  // The coins picked up are in the store; once the page has kept it, a reload finds them.
  await savesSettled(tab);
  const saved = (await tab.state()).savedCoins;
  assert.ok(saved > 2000, "coins picked up on the drive are saved (" + saved + ")");
  await tab.page.reload();
  await tab.until(() => tab.page.evaluate(() => window.crestline.frames() > 0), "the first frame after the reload");
  assert.equal((await tab.state()).savedCoins, saved, "the coins after the reload");
  assert.equal(await tab.where("PolicyPanel/AgreeButton"), null, "the answered privacy prompt stays answered");
  assert.deepEqual(tab.storeTrouble(), []);
  await tab.page.close();
});

test("a second tab playing on the same store does not corrupt it", async (browser, site) => {
  // The first tab drives, then waits behind the second (a tab out of sight draws no frames),
  // which opens the store as the first left it, says it keeps nothing of its own, and
  // drives too; then the first drives on and keeps what it earns.
  const first = await GameTab.open(browser, site + "?scene=Level0&autopilot=1");
  await first.untilGameTime(5);
  await savesSettled(first);
  const second = await GameTab.open(browser, site + "?scene=Level0&autopilot=1&seed=2");
  await second.untilGameTime(5);
  assert.ok(await second.page.evaluate(() => window.crestline.saves.otherTab), "the second tab keeps nothing");
  assert.match(await second.page.evaluate(() => document.getElementById("notice").textContent), /another tab/);
  await sleep(3500);
  await first.page.bringToFront();
  await first.untilGameTime((await first.state()).t + 5);
  await savesSettled(first);
  const kept = (await first.state()).savedCoins;
  await first.page.close();
  await second.page.close();
  const again = await GameTab.open(browser, site + "?scene=Level0");
  assert.equal((await again.state()).savedCoins, kept, "the coins the first tab kept");
  assert.deepEqual([...first.storeTrouble(), ...second.storeTrouble(), ...again.storeTrouble()], []);
  await again.page.close();
});

test("a browser that will not keep the progress (private browsing) says so once, and the game plays on", async (browser, site) => {
  // As a private window refuses: IndexedDB cannot be opened at all.
  const tab = await GameTab.open(browser, site, undefined, (p) => p.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () { throw new DOMException("IndexedDB is not available here", "InvalidStateError"); };
  }));
  const notice = await tab.page.evaluate(() => document.getElementById("notice").textContent);
  assert.match(notice, /will not keep your progress/);
  await tab.tap("PolicyPanel/AgreeButton");
  await tab.tap("MainPanel/PlayButton");
  await tab.shown("WorldPanel/SelectButton");
  await sleep(3500);  // the store writes (to memory only) after the answer
  const said = tab.lines.filter((l) => l.includes("does not keep the saved progress"));
  assert.equal(said.length, 1, "said once: " + JSON.stringify(said));
  await tab.page.close();
});

test("a page asked for a world that is not there says why on screen", async (browser, site) => {
  const page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(site + "?scene=Nowhere");
  const shown = await page.waitForFunction(() => {
    const status = document.getElementById("status");
    return status.offsetParent !== null && /Nowhere/.test(status.textContent) && status.textContent;
  }, { timeout: 60000 });
  assert.match(await shown.jsonValue(), /Nowhere/);
  await page.close();
});

test("in the forest a swipe across the first rope, with the gas held, drops its crate", async (browser, site) => {
  const tab = await GameTab.open(browser, site + "?scene=Level4");
  await tab.untilGameTime(1);
  const gas = await tab.where("GasPedal");
  await tab.fingers("touchStart", [{ id: 1, ...gas }]);
  await tab.untilGameTime(1.5);
  const link = await tab.shown("CrateRope0/Rope/Link4");
  const hanging = (await tab.where("CrateRope0/Crate")).worldY;
  // A second finger across the whole screen at the rope's height, the first still on the gas.
  const width = tab.page.viewport().width;
  for (let x = 20; x <= width - 20; x += 60) {
    const type = x === 20 ? "touchStart" : "touchMove";
    await tab.fingers(type, [{ id: 1, ...gas }, { id: 2, x: x, y: link.y }]);
    await sleep(16);
  }
  await tab.fingers("touchEnd", [{ id: 1, ...gas }]);
  const cutAt = (await tab.state()).t;
  await tab.untilGameTime(cutAt + 1);
  await tab.fingers("touchEnd", []);
  const crate = await tab.where("CrateRope0/Crate");
  assert.ok(crate && crate.worldY < hanging - 1, "the crate fell from " + hanging + " to " + (crate && crate.worldY));
  await tab.page.close();
});

// The same code steps the same physics, but the page's maths library (sinf, cosf, atan2f)
// rounds some results differently from the desktop's glibc, so the two runs part in the
// last digits after a few seconds: the same to a centimetre, not to the bit.
test("the autopilot drives Level0 as far in the browser as the desktop's headless run", async (browser, site) => {
  const seconds = 20;
  const report = JSON.parse(execFileSync(desktop, ["--headless", "--scene", "Level0", "--seconds", String(seconds),
                                                   "--autopilot", "--report", "-"], { encoding: "utf8" }));
  const desktopDistance = report.samples[report.samples.length - 1].distance;
  const tab = await GameTab.open(browser, site + "?scene=Level0&autopilot=1&seconds=" + seconds);
  await tab.until(() => tab.page.evaluate(() => document.getElementById("notice").textContent.includes("ended")),
                  "the run's end", 180000);
  const browserDistance = (await tab.state()).distance;
  figures.autopilot = { seconds, desktop: desktopDistance, browser: browserDistance };
  assert.ok(Math.abs(browserDistance - desktopDistance) < 0.01,
            "metres driven in " + seconds + " s: " + browserDistance + " in the browser, " + desktopDistance + " on the desktop");
  await tab.page.close();
});

test("the benchmark page measures 600 frames of Level0", async (browser, site) => {
  const tab = await GameTab.open(browser, site + "?scene=Level0&autopilot=1&bench=600");
  figures.bench = await tab.until(() => tab.page.evaluate(() => window.crestlineBench), "600 frames", 180000);
  await tab.page.close();
});

(async () => {
  let failed = 0;
  const server = await new Promise((resolve) => {
    const s = serve(pageDir, 0, (port) => resolve({ s, site: "http://127.0.0.1:" + port + "/" }));
  });
  const only = process.env.CRESTLINE_WEB_TESTS ? new RegExp(process.env.CRESTLINE_WEB_TESTS) : null;
  // One browser (one profile) for all: the store cases share its IndexedDB, in order.
  const browser = await launch();
  for (const c of cases) {
    if (only && !only.test(c.name)) continue;
    try {
      await c.run(browser, server.site);
      console.log("ok - " + c.name);
    } catch (error) {
      failed++;
      console.log("not ok - " + c.name + "\n    " + String(error.stack || error).split("\n").slice(0, 8).join("\n    "));
    }
  }
  await browser.close();
  server.s.close();
  console.log("figures: " + JSON.stringify(figures));
  process.exit(failed ? 1 : 0);
})();
