// One tab of the game, driven as a phone's fingers drive it: taps and held touches on the
// places the game names (window.crestline.where), its state read through window.crestline.
"use strict";
const { phone } = require("./browser.js");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class GameTab {
  // `prepare` may change the page before its scripts run (page.evaluateOnNewDocument).
  static async open(browser, address, viewport = phone, prepare = null) {
    const page = await browser.newPage();
    const tab = new GameTab(page);
    page.on("console", (message) => tab.lines.push(message.text()));
    page.on("pageerror", (error) => tab.lines.push("pageerror: " + error.message));
    await page.setViewport(viewport);
    if (prepare) await prepare(page);
    await page.goto(address);
    tab.touch = await page.target().createCDPSession();
    await tab.until(() => tab.page.evaluate(() => window.crestline.frames() > 0), "the first frame", 60000);
    return tab;
  }

  constructor(page) {
    this.page = page;
    this.lines = [];
  }

  // Waits for `check` to give something true, asking every 100 ms; throws after `ms`.
  async until(check, what, ms = 30000) {
    const end = Date.now() + ms;
    for (;;) {
      let value;
      try { value = await check(); } catch (error) { value = undefined; }
      if (value) return value;
      if (Date.now() > end) throw new Error("waited " + ms / 1000 + " s for " + what);
      await sleep(100);
    }
  }

  state() { return this.page.evaluate(() => window.crestline.state()); }
  where(path) { return this.page.evaluate((p) => window.crestline.where(p), path); }
  shown(path) { return this.until(() => this.where(path), path + " on screen"); }
  async gone(path) { await this.until(async () => (await this.where(path)) === null, path + " gone"); }
  // Game time, waited for as the game counts it (a slow machine draws fewer frames).
  async untilGameTime(seconds, ms = 120000) {
    return this.until(async () => {
      const state = await this.state();
      return state.t >= seconds && state;
    }, "game time " + seconds + " s", ms);
  }

  // Touches through the browser's own touch events; each point is {id, x, y}.
  async fingers(type, points) {
    await this.touch.send("Input.dispatchTouchEvent", {
      type: type,
      touchPoints: points.map((p) => ({ id: p.id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async tap(path) {
    const at = await this.shown(path);
    await this.fingers("touchStart", [{ id: 1, ...at }]);
    await sleep(80);
    await this.fingers("touchEnd", []);
    return at;
  }

  // Pixels of the page as a screenshot shows them: how many distinct colours a grid of
  // samples finds, so a blank or one-colour canvas is told from a drawn world.
  async screenshot(file) {
    const png = await this.page.screenshot({ path: file });
    const probe = await this.page.browser().newPage();
    const colours = await probe.evaluate(async (data) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let y = 0; y < image.height; y += 7)
        for (let x = 0; x < image.width; x += 7) {
          const i = 4 * (y * image.width + x);
          seen.add((pixels[i] >> 3) + "," + (pixels[i + 1] >> 3) + "," + (pixels[i + 2] >> 3));
        }
      return seen.size;
    }, Buffer.from(png).toString("base64"));
    await probe.close();
    return colours;
  }

  // Lines the game or page wrote that say the saved progress was damaged or refused.
  storeTrouble() {
    return this.lines.filter((l) => /progress: (cannot|could not)|does not keep the saved progress/.test(l));
  }
}

module.exports = { GameTab, sleep };
