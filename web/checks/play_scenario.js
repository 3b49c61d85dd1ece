// Plays a scenario in the page (?scenario=NAME) in headless Chromium. Each of its pictures is
// taken from the screen, as the page's canvas shows it (a screenshot of the canvas at the
// profile's pixels), into OUT_DIR/frames; what the run wrote (summary.txt, log.txt,
// analytics.jsonl) is copied out of the page. A photo step's photo (a file of content/) is given
// to the page through its real file input, as a picked file is.
//   node checks/play_scenario.js SITE_DIR SCENARIO OUT_DIR [LANG]
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch } = require("./browser");

const kContent = path.join(__dirname, "..", "..", "content");

async function main() {
  const [build, scenario, out, lang = "en"] = process.argv.slice(2);
  if (!build || !scenario || !out) throw new Error("usage: play_scenario.js BUILD_DIR SCENARIO OUT_DIR [LANG]");
  const server = await serve(build);
  const browser = await launch();
  const started = Date.now();
  try {
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.error("page error:", e.message));
    // The profile's 1080 x 1920 pixels: the canvas fills a 540 x 960 window at two pixels a point.
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2 });
    await page.goto(`${server.url}?scenario=${encodeURIComponent(scenario)}&lang=${encodeURIComponent(lang)}&canvasPictures=1`);
    fs.rmSync(out, { recursive: true, force: true });
    fs.mkdirSync(path.join(out, "frames"), { recursive: true });
    let taken = 0;
    for (;;) {
      const next = await page.waitForFunction((last) => window.parvelSession ? { end: true }
        : /\.(jpe?g|png)$/i.test(window.parvelPhotoWanted || "") ? { photo: window.parvelPhotoWanted }
          : window.parvelPicture && window.parvelPicture !== last ? { name: window.parvelPicture } : null,
      { timeout: 30 * 60 * 1000, polling: 50 }, await page.evaluate(() => window.parvelPictureTaken || null));
      const { name, photo } = await next.jsonValue();
      if (photo) {
        const file = path.resolve(kContent, photo);
        if (!file.startsWith(kContent + path.sep) || !fs.existsSync(file)) throw new Error(`no photo ${photo} in content/`);
        await page.evaluate(() => (window.parvelPhotoWanted = ""));
        await (await page.$("#photo-input")).uploadFile(file);
        console.log(`web: ${photo} given to the page's file input`);
        continue;
      }
      if (!name) break;
      const clip = await page.evaluate(() => {
        // The canvas alone: the page's bar and buttons stay out of the picture.
        document.getElementById("overlay").style.visibility = "hidden";
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
      });
      await page.screenshot({ path: path.join(out, "frames", name + ".png"), clip });
      ++taken;
      await page.evaluate((n) => (window.parvelPictureTaken = n), name);
    }
    const session = await page.evaluate(() => window.parvelSession);
    // Every file under /out, as base64.
    const files = await page.evaluate(() => {
      const FS = Module.FS;
      const found = {};
      (function walk(dir) {
        for (const name of FS.readdir(dir)) {
          if (name === "." || name === "..") continue;
          const p = dir + "/" + name;
          // The pictures were taken from the screen.
          if (p === "/out/frames") continue;
          if (FS.isDir(FS.stat(p).mode)) walk(p);
          else {
            const bytes = FS.readFile(p);
            let text = "";
            for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            found[p.slice("/out/".length)] = btoa(text);
          }
        }
      })("/out");
      return found;
    });
    for (const [name, data] of Object.entries(files)) {
      if (name.startsWith("frames/")) continue;
      const file = path.join(out, name);
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, Buffer.from(data, "base64"));
    }
    const seconds = ((Date.now() - started) / 1000).toFixed(0);
    process.stdout.write(session.summary);
    console.log(`web: ${scenario} played in the page in ${seconds} s, ${taken} pictures taken from its canvas; its files are in ${out}`);
    if (!session.ok) process.exitCode = 1;
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error("web:", e.message);
  process.exitCode = 1;
});
