// The phone's AR session, emulated: npm's iwer (a WebXR runtime in the page) with @iwer/sem's
// synthetic office room gives an immersive-ar session with real hit tests against the room.
// The page's "Start AR" button must show and start it; the app must then find the ground from
// the hit tests, take two points on the floor and reach the wall's height step.
//   node checks/webxr.js BUILD_DIR [SCREENSHOT_DIR]
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch, verdicts, driver } = require("./browser");

const modules = path.join(__dirname, "..", "node_modules");
const kRoom = "office_small.json";
// Where a control lies on the phone's screen, as fractions of the canvas from its top left.
// External blinds: their narrowest model is little more than half a metre wide, and the room is
// small (a wall narrower than the product is refused).
const kBlindsButton = [0.5, 0.4];
const kTutorialConfirm = [0.5, 0.872];
const kBuildWallConfirm = [0.556, 0.911];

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
    await page.evaluateOnNewDocument((roomText) => {
      const device = new IWER.XRDevice(IWER.metaQuest3);
      // Headless Chromium has a WebXR of its own, without immersive-ar: iwer takes its place.
      device.installRuntime({ forceInstall: true });
      window.parvelTestDevice = device;
      document.addEventListener("DOMContentLoaded", () => {
        device.installSEM(IWER_SEM.SyntheticEnvironmentModule);
        device.sem.loadEnvironment(JSON.parse(roomText));
      });
    }, room);
    await page.goto(`${server.url}?lang=en`);
    const { state, waitState, tapUntil, shot } = driver(page, shots);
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
    check(await tapUntil(kBlindsButton, ["TutorialFindGround", "FindGround"]),
      "a click on External blinds opens the wall flow");
    if ((await state()) === "TutorialFindGround") await tapUntil(kTutorialConfirm, ["FindGround", "TutorialPlacePoint", "FindFirstPoint"]);
    check(await waitState(["TutorialPlacePoint", "FindFirstPoint"], 30000),
      `the ground is found from the room's hit tests (state ${await state()})`);
    await shot("xr_ground.png");
    check(await tapUntil(kTutorialConfirm, ["FindFirstPoint"]), "the first point is sought");
    check(await tapUntil(kBuildWallConfirm, ["FindSecondPoint"]), `the first point is taken (state ${await state()})`);
    // Along the floor by about a metre.
    await look(-50, 35);
    await new Promise((r) => setTimeout(r, 1000));
    check(await tapUntil(kBuildWallConfirm, ["TutorialPlaceProduct", "PlaceProduct"]),
      `the second point is taken (state ${await state()})`);
    check(await tapUntil(kTutorialConfirm, ["PlaceProduct"]), `the wall flow reaches the height step (state ${await state()})`);
    await shot("xr_height.png");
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
