// Starts a loopback server for the page's folder (build/web/site) and headless Chromium on it
// (shared by the checks).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".jpg": "image/jpeg", ".json": "application/json" };

// The test scenarios, which the page's data leaves out: served beside the page for the checks.
const kScenarios = path.join(__dirname, "..", "..", "content", "scenarios");

// Serves the page's folder on 127.0.0.1 at a free port as scripts/web.sh does (its own files
// only, each in its compressed copy where the browser takes one), with the scenarios under
// scenarios/; resolves to { url, close, sent(), reset() }: sent() counts the bytes of the
// answers since the last reset().
function serve(folder) {
  const root = path.resolve(folder);
  const realRoot = fs.realpathSync(root);
  let sent = 0;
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
    const scenario = /^\/scenarios\/([A-Za-z0-9_-]+\.json)$/.exec(name);
    let real;
    if (scenario) {
      real = path.join(kScenarios, scenario[1]);
    } else {
      const file = path.resolve(root, "." + (name.endsWith("/") ? name + "index.html" : name));
      if (!file.startsWith(root + path.sep)) {
        res.writeHead(403).end();
        return;
      }
      // Only the page's own files: nothing hidden, nothing a link leads to outside the folder.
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
    }
    const accepted = (req.headers["accept-encoding"] || "").split(",").map((e) => e.split(";")[0].trim());
    const encoding = [["br", ".br"], ["gzip", ".gz"]].find(([e, suffix]) => accepted.includes(e) && fs.existsSync(real + suffix));
    fs.readFile(encoding ? real + encoding[1] : real, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      const headers = { "Content-Type": types[path.extname(real)] || "application/octet-stream", "Content-Length": data.length };
      if (encoding) headers["Content-Encoding"] = encoding[0];
      res.writeHead(200, headers);
      sent += data.length;
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close(),
        sent: () => sent, reset: () => (sent = 0),
      });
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

// The app in a page as a finger and an eye see it: its state, the controls it shows (the page's
// mirror of them: label, kind and where each is drawn), real taps, drags and pinches on them
// with the mouse or with fingers (`touch`), and screenshots into `shots` (none without it).
function driver(page, shots, { touch = false } = {}) {
  const state = () => page.evaluate(() => (window.parvelView || {}).state || "");
  const view = () => page.evaluate(() => window.parvelView || { state: "", camera: [0, 0, 0] });
  const waitState = (names, ms) =>
    page.waitForFunction((n) => window.parvelView && n.includes(window.parvelView.state), { timeout: ms, polling: 100 }, names)
      .then(() => true, () => false);
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  // A point of the screen in the window's CSS pixels: [fx, fy] fractions of the app's screen
  // from its top left (the canvas, or the whole window in an AR session).
  const box = () => page.evaluate(() => {
    const xr = window.Module && Module.parvelXr && Module.parvelXr.session;
    const b = xr ? { left: 0, top: 0, width: innerWidth, height: innerHeight } : document.getElementById("canvas").getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  const point = async ([fx, fy]) => {
    const r = await box();
    return [r.x + fx * r.w, r.y + fy * r.h];
  };
  // The control whose label matches (a string: the whole label; a RegExp), shown now; null when none.
  const control = (label) => page.evaluate((source, flags) => {
    const s = window.parvelScreen, v = window.parvelView;
    if (!s || !v || !v.screen) return null;
    const match = flags === null ? (l) => l === source : (l) => new RegExp(source, flags).test(l);
    const c = s.controls.find((c) => match(c.label));
    if (!c) return null;
    const [w, h] = s.size;
    return { ...c, at: [(c.rect[0] + c.rect[2]) / 2 / w, 1 - (c.rect[1] + c.rect[3]) / 2 / h],
      from: [c.rect[0] / w, 1 - c.rect[1] / h], to: [c.rect[2] / w, 1 - c.rect[3] / h] };
  }, label instanceof RegExp ? label.source : label, label instanceof RegExp ? label.flags : null);
  const tapAt = async (at) => {
    const [x, y] = await point(at);
    if (touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y, { delay: 30 });
  };
  // A drag from one point to another in `steps` moves over `ms`.
  const drag = async (from, to, { steps = 12, ms = 600, hold = 0 } = {}) => {
    const [x0, y0] = await point(from), [x1, y1] = await point(to);
    if (touch) await page.touchscreen.touchStart(x0, y0);
    else {
      await page.mouse.move(x0, y0);
      await page.mouse.down();
    }
    if (hold) await pause(hold);
    for (let i = 1; i <= steps; ++i) {
      const x = x0 + ((x1 - x0) * i) / steps, y = y0 + ((y1 - y0) * i) / steps;
      if (touch) await page.touchscreen.touchMove(x, y);
      else await page.mouse.move(x, y);
      await pause(ms / steps);
    }
    if (touch) await page.touchscreen.touchEnd();
    else await page.mouse.up();
  };
  // Two fingers about a centre, from one spread to another (fractions of the screen's width).
  const pinch = async (centre, fromSpread, toSpread, { steps = 10, ms = 600 } = {}) => {
    const r = await box();
    const [cx, cy] = await point(centre);
    const client = await page.createCDPSession();
    const fingers = (spread) => [
      { x: cx - (spread * r.w) / 2, y: cy, id: 1 }, { x: cx + (spread * r.w) / 2, y: cy, id: 2 }];
    await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(fromSpread) });
    for (let i = 1; i <= steps; ++i) {
      await client.send("Input.dispatchTouchEvent", { type: "touchMove",
        touchPoints: fingers(fromSpread + ((toSpread - fromSpread) * i) / steps) });
      await pause(ms / steps);
    }
    await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await client.detach();
  };
  // A tap that a slow frame missed (or a control not yet taking taps) is tapped again, as a user
  // would, until the app moves on to one of the states; true when it did. `at` is a label (the
  // control is tapped where the app draws it) or a point.
  const tapUntil = async (at, names, ms = 60000) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (names.includes(await state())) return true;
      const c = Array.isArray(at) ? { at } : await control(at);
      if (c) await tapAt(c.at);
      if (await waitState(names, c ? 4000 : 500)) return true;
    }
    return false;
  };
  const shot = async (name) => {
    if (shots) await page.screenshot({ path: path.join(shots, name) });
  };
  // Frames the app drew, and how many it draws in `ms` while `act` runs.
  const drawn = () => page.evaluate(() => (window.parvelView || {}).drawn || 0);
  const framesDuring = async (act) => {
    const d0 = await drawn(), t0 = Date.now();
    await act();
    const d1 = await drawn();
    return { frames: d1 - d0, seconds: (Date.now() - t0) / 1000, fps: (d1 - d0) / ((Date.now() - t0) / 1000) };
  };
  return { state, view, waitState, control, tapAt, drag, pinch, tapUntil, shot, drawn, framesDuring, pause, point };
}

module.exports = { serve, launch, verdicts, driver };
