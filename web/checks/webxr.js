// The phone's AR session, emulated: npm's iwer (a WebXR runtime in the page) with @iwer/sem's
// synthetic office room gives an immersive-ar session with real hit tests against the room, in
// a phone's window (390 x 844, touch). The page's "Start AR" button must show and start it with
// its transparent overlay as the DOM overlay; the app must lay its screen out for the session's
// view, unstretched, and each button must take a finger where it is drawn while the app finds
// the ground from the hit tests, takes two points on the floor and reaches the height step.
//   node checks/webxr.js BUILD_DIR [SCREENSHOT_DIR]
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch, verdicts, driver } = require("./browser");

const modules = path.join(__dirname, "..", "node_modules");
const kRoom = "office_small.json";

async function main() {
  const [build, shots] = process.argv.slice(2);
  const server = await serve(build);
  const browser = await launch();
  const { failures, check } = verdicts();
  try {
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.error("page error:", e.message));
    page.on("console", (m) => {
      if (m.type() === "warn" || m.type() === "warning" || m.type() === "error") console.error("page:", m.text());
    });
    await page.evaluateOnNewDocument(fs.readFileSync(path.join(modules, "iwer/build/iwer.min.js"), "utf8"));
    await page.evaluateOnNewDocument(fs.readFileSync(path.join(modules, "@iwer/sem/build/iwer-sem.min.js"), "utf8"));
    const room = fs.readFileSync(path.join(modules, "@iwer/sem/captures", kRoom), "utf8");
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.evaluateOnNewDocument((roomText) => {
      // A device that offers a DOM overlay, as a phone's browser does.
      const device = new IWER.XRDevice({ ...IWER.metaQuest3,
        supportedFeatures: [...IWER.metaQuest3.supportedFeatures, "dom-overlay"] });
      // Headless Chromium has a WebXR of its own, without immersive-ar: iwer takes its place.
      device.installRuntime({ forceInstall: true });
      window.parvelTestDevice = device;
      // What the page asks of the session (iwer keeps no overlay of its own).
      const request = navigator.xr.requestSession.bind(navigator.xr);
      navigator.xr.requestSession = (mode, options) => {
        window.parvelTestSessionOptions = { mode, overlay: options.domOverlay && options.domOverlay.root && options.domOverlay.root.id,
          features: [...(options.requiredFeatures || []), ...(options.optionalFeatures || [])] };
        return request(mode, options);
      };
      document.addEventListener("DOMContentLoaded", () => {
        device.installSEM(IWER_SEM.SyntheticEnvironmentModule);
        device.sem.loadEnvironment(JSON.parse(roomText));
      });
    }, room);
    await page.goto(`${server.url}?lang=en`);
    const { state, waitState, tapUntil, shot, view } = driver(page, shots, { touch: true });
    // The headset 1.5 m up, turned by yaw and looking down by pitch (degrees).
    const look = (yaw, pitch) => page.evaluate((y, p) => {
      const d = window.parvelTestDevice;
      const r = Math.PI / 180;
      const cy = Math.cos((y * r) / 2), sy = Math.sin((y * r) / 2);
      const cp = Math.cos((p * r) / 2), sp = Math.sin((p * r) / 2);
      // The turn about y times the tilt about x (down is a negative turn about x).
      d.quaternion.set(-cy * sp, sy * cp, sy * sp, cy * cp);
      d.position.set(0, 1.5, 0);
    }, yaw, pitch);

    check(await waitState(["MainMenu"], 120000), "the main menu shows");
    const shown = await page.waitForFunction(() => !document.getElementById("xr-button").hidden, { timeout: 20000 })
      .then(() => true, () => false);
    check(shown, "the page offers Start AR (iwer says immersive-ar is supported)");
    await look(0, 35);  // at the floor a couple of metres ahead
    await page.click("#xr-button");
    const running = await page.waitForFunction(() => Module.parvelXr && Module.parvelXr.session, { timeout: 20000 })
      .then(() => true, () => false);
    check(running, "Start AR starts the session");
    if (!running) console.log("page status:", await page.evaluate(() => document.getElementById("status").textContent));
    await look(0, 35);
    await new Promise((r) => setTimeout(r, 500));
    const camera = (await page.evaluate(() => window.parvelView.camera)).map((v) => Math.round(v * 100) / 100);
    check(Math.abs(camera[0]) < 0.01 && Math.abs(camera[1] - 1.5) < 0.05 && Math.abs(camera[2]) < 0.01,
      `the AR camera stands where the headset is (${camera})`);
    const xr = await page.evaluate(() => {
      const overlay = document.getElementById("overlay");
      const gl = document.getElementById("canvas").getContext("webgl2");
      const layer = Module.parvelXr.layer;
      return { asked: window.parvelTestSessionOptions, background: getComputedStyle(overlay).backgroundColor,
        covers: document.elementFromPoint(innerWidth / 2, innerHeight / 2).closest("#overlay") !== null,
        alpha: gl.getContextAttributes().alpha, layer: [layer.framebufferWidth, layer.framebufferHeight],
        window: [innerWidth, innerHeight] };
    });
    check(xr.asked && xr.asked.mode === "immersive-ar" && xr.asked.overlay === "overlay" && xr.asked.features.includes("dom-overlay"),
      `the session is asked with the page's overlay as its DOM overlay (${JSON.stringify(xr.asked)})`);
    check(xr.background === "rgba(0, 0, 0, 0)" && xr.covers, `the overlay is transparent and over the view (${xr.background})`);
    check(xr.alpha, "the canvas, the session's layer here, has an alpha channel: the room shows through");
    await new Promise((r) => setTimeout(r, 500));
    const screen = (await view()).screen;
    check(screen[0] === xr.layer[0] && screen[1] === xr.layer[1] &&
      Math.abs(screen[0] / screen[1] - xr.window[0] / xr.window[1]) < 0.01,
    `the app lays its screen out for the session's view, a phone's aspect (${screen.join(" x ")} for ${xr.window.join(" x ")})`);
    // Each button is tapped where the app draws it on the session's view.
    // External blinds: their narrowest model is little more than half a metre wide, and the room is
    // small (a wall narrower than the product is refused).
    check(await tapUntil("External blinds", ["TutorialFindGround", "FindGround"]), "a tap on External blinds opens the wall flow");
    if ((await state()) === "TutorialFindGround") check(await tapUntil("Start", ["FindGround", "TutorialPlacePoint", "FindFirstPoint"]), "a tap on Start");
    check(await waitState(["TutorialPlacePoint", "FindFirstPoint"], 30000),
      `the ground is found from the room's hit tests (state ${await state()})`);
    await shot("xr_ground.png");
    await new Promise((r) => setTimeout(r, 3200));
    check(await tapUntil("Understood", ["FindFirstPoint"]), "the first point is sought");
    check(await tapUntil("Confirm", ["FindSecondPoint"]), `the first point is taken (state ${await state()})`);
    // Along the floor by about a metre.
    await look(-50, 35);
    await new Promise((r) => setTimeout(r, 1000));
    check(await tapUntil("Confirm", ["TutorialPlaceProduct", "PlaceProduct"]),
      `the second point is taken (state ${await state()})`);
    check(await tapUntil("Understood", ["PlaceProduct"]), `the wall flow reaches the height step (state ${await state()})`);
    await shot("xr_height.png");
    check(await tapUntil("Back", ["FindSecondPoint", "FindFirstPoint", "TutorialPlacePoint", "EditFirstWallPoint", "EditSecondWallPoint"]),
      `a tap on Back goes back in the wall flow (state ${await state()})`);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`web: WebXR session ${failures.length ? "FAILED" : "passed"}`);
  if (failures.length) process.exitCode = 1;
}

main().catch((e) => {
  console.error("web:", e.message);
  process.exitCode = 1;
});
