// The page as a desktop user has it: synthetic mouse clicks tap through the main menu into the
// wall flow, and a held key walks the phone (the AR camera moves).
//   node checks/page_controls.js BUILD_DIR [SCREENSHOT_DIR]
"use strict";
const path = require("path");
const { serve, launch, verdicts, driver } = require("./browser");

// Where a control lies on the phone's screen, as fractions of the canvas from its top left.
const kAwningsButton = [0.5, 0.506];
const kTutorialStart = [0.5, 0.872];

async function main() {
  const [build, shots] = process.argv.slice(2);
  const server = await serve(build);
  const browser = await launch();
  const { failures, check } = verdicts();
  try {
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.error("page error:", e.message));
    await page.goto(`${server.url}?lang=en`);
    const { view, waitState, tapUntil, shot } = driver(page, shots);

    check(await waitState(["MainMenu"], 120000), "the main menu shows");
    // The language follows the page's address (and else the browser's).
    check((await page.evaluate(() => document.documentElement.lang)) === "en", "the page speaks English");
    await shot("page_menu.png");
    check(await tapUntil(kAwningsButton, ["TutorialFindGround", "FindGround"], 60000),
      "a click on Awnings opens the wall flow");
    await new Promise((r) => setTimeout(r, 800));
    check(await tapUntil(kTutorialStart, ["FindGround"], 60000), "a click on Start goes on to finding the ground");
    await shot("page_find_ground.png");

    const before = (await view()).camera;
    await page.keyboard.down("KeyW");
    await new Promise((r) => setTimeout(r, 700));
    await page.keyboard.up("KeyW");
    await new Promise((r) => setTimeout(r, 300));
    const after = (await view()).camera;
    const moved = Math.hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]);
    check(moved > 0.05, `holding W walks the phone (the AR camera moved ${moved.toFixed(2)} m)`);
    await shot("page_walked.png");

    // A browser that prefers German gets the page and the app in German.
    const german = await browser.newPage();
    await german.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, "languages", { get: () => ["de-DE", "de"] });
      Object.defineProperty(navigator, "language", { get: () => "de-DE" });
    });
    await german.goto(server.url);
    const de = await german
      .waitForFunction(() => window.parvelView && window.parvelView.state === "MainMenu", { timeout: 120000, polling: 200 })
      .then(() => german.evaluate(() => ({ page: document.documentElement.lang, app: window.parvelView.language })),
        () => ({ page: "?", app: "?" }));
    check(de.page === "de" && de.app === "de", `a German browser gets German (page ${de.page}, app ${de.app})`);
    if (shots) await german.screenshot({ path: path.join(shots, "page_menu_de.png") });
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`web: page controls ${failures.length ? "FAILED" : "passed"}`);
  if (failures.length) process.exitCode = 1;
}

main().catch((e) => {
  console.error("web:", e.message);
  process.exitCode = 1;
});
