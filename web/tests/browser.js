// The browser the tests drive: Debian's Chromium, headless, through puppeteer-core (which
// downloads no browser of its own), each launch with a fresh profile.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const chromium = process.env.CRESTLINE_CHROMIUM || "/usr/bin/chromium";

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "crestline-chromium-"));
  const args = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
                "--use-gl=swiftshader", "--enable-unsafe-swiftshader"];
  // Chromium's sandbox cannot start as root (CI containers); anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: args,
                                           userDataDir: profile });
  browser.once("disconnected", () => {
    try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch (error) { /* left in the temporary folder */ }
  });
  return browser;
}

// A phone on its side: 915×412 CSS pixels, touch.
const phone = { width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };

module.exports = { launch, phone };
