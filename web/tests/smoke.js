"use strict";
const { serve } = require("../serve.js");
const { launch, phone } = require("./browser.js");
(async () => {
  const server = serve(process.argv[2], 0, async (port) => {
    const browser = await launch();
    const page = await browser.newPage();
    page.on("console", (m) => console.log("console:", m.text()));
    page.on("pageerror", (e) => console.log("pageerror:", e.message));
    await page.setViewport(phone);
    await page.goto(`http://127.0.0.1:${port}/${process.argv[3] || ""}`);
    await new Promise((r) => setTimeout(r, Number(process.argv[4] || 8000)));
    console.log("frames", await page.evaluate(() => window.crestline && window.crestline.frames()));
    console.log("state", JSON.stringify(await page.evaluate(() => window.crestline && window.crestline.state())));
    await page.screenshot({ path: "/tmp/web-smoke.png" });
    await browser.close();
    server.close();
  });
})();
