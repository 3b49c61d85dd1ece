// Starts a loopback server for the page's folder (build/web/site) and headless Chromium on it
// (shared by the checks).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png" };

// Serves the folder on 127.0.0.1 at a free port; resolves to { url, close }.
function serve(folder) {
  const root = path.resolve(folder);
  const realRoot = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    // A malformed escape or a NUL byte is a bad request, not the end of the server.
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.includes("\0")) {
      res.writeHead(400).end();
      return;
    }
    const file = path.resolve(root, "." + (name.endsWith("/") ? name + "index.html" : name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    // Only the page's own files: nothing hidden, nothing a link leads to outside the folder.
    let real;
    try {
      real = fs.realpathSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    const hidden = path.relative(realRoot, real).split(path.sep).some((part) => part.startsWith("."));
    if (!real.startsWith(realRoot + path.sep) || hidden) {
      res.writeHead(404).end();
      return;
    }
    fs.readFile(real, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

async function launch() {
  const args = ["--headless=new", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist", "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows", "--window-size=1280,900"];
  // Chromium's sandbox cannot start as root; elsewhere it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.PARVEL_CHROMIUM || "/usr/bin/chromium", args,
    headless: true, defaultViewport: { width: 1280, height: 900 }, protocolTimeout: 600000 });
}

// A check's verdicts: each printed as it comes, the failures kept for the exit code.
function verdicts() {
  const failures = [];
  const check = (ok, what) => {
    console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
    if (!ok) failures.push(what);
  };
  return { failures, check };
}

// The app in a page as a finger and an eye see it: its state, taps at fractions of the canvas
// from its top left, and screenshots into `shots` (none without it).
function driver(page, shots) {
  const state = () => page.evaluate(() => (window.parvelView || {}).state || "");
  const view = () => page.evaluate(() => window.parvelView || { state: "", camera: [0, 0, 0] });
  const waitState = (names, ms) =>
    page.waitForFunction((n) => window.parvelView && n.includes(window.parvelView.state), { timeout: ms, polling: 100 }, names)
      .then(() => true, () => false);
  const click = async ([fx, fy]) => {
    const r = await page.evaluate(() => {
      const b = document.getElementById("canvas").getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height };
    });
    // Held long enough for a slow frame (software WebGL on a loaded machine) to see the finger.
    await page.mouse.click(r.x + fx * r.w, r.y + fy * r.h, { delay: 600 });
  };
  // A tap that a slow frame missed (or a confirm button not yet taking taps) is tapped again, as
  // a user would, until the app moves on to one of the states; true when it did.
  const tapUntil = async (at, names, ms = 60000) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (names.includes(await state())) return true;
      await click(at);
      if (await waitState(names, 5000)) return true;
    }
    return false;
  };
  const shot = async (name) => {
    if (shots) await page.screenshot({ path: path.join(shots, name) });
  };
  return { state, view, waitState, click, tapUntil, shot };
}

module.exports = { serve, launch, verdicts, driver };
