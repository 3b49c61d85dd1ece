// Plays a scenario in the page (?scenario=NAME) in headless Chromium and copies what the run
// wrote (summary.txt, log.txt, analytics.jsonl, frames/) out of the page into a folder.
//   node checks/play_scenario.js BUILD_DIR SCENARIO OUT_DIR [LANG]
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch } = require("./browser");

async function main() {
  const [build, scenario, out, lang = "en"] = process.argv.slice(2);
  if (!build || !scenario || !out) throw new Error("usage: play_scenario.js BUILD_DIR SCENARIO OUT_DIR [LANG]");
  const server = await serve(build);
  const browser = await launch();
  const started = Date.now();
  try {
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.error("page error:", e.message));
    await page.goto(`${server.url}?scenario=${encodeURIComponent(scenario)}&lang=${encodeURIComponent(lang)}`);
    await page.waitForFunction(() => window.parvelSession, { timeout: 30 * 60 * 1000, polling: 1000 });
    const session = await page.evaluate(() => window.parvelSession);
    // Every file under /out, as base64.
    const files = await page.evaluate(() => {
      const FS = Module.FS;
      const found = {};
      (function walk(dir) {
        for (const name of FS.readdir(dir)) {
          if (name === "." || name === "..") continue;
          const p = dir + "/" + name;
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
    fs.rmSync(out, { recursive: true, force: true });
    for (const [name, data] of Object.entries(files)) {
      const file = path.join(out, name);
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, Buffer.from(data, "base64"));
    }
    const seconds = ((Date.now() - started) / 1000).toFixed(0);
    process.stdout.write(session.summary);
    console.log(`web: ${scenario} played in the page in ${seconds} s; its files are in ${out}`);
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
