// The page in a user's hands, through real input events only: on a phone (390 x 844 at three
// pixels a point, touch) the whole journey to the thank-you dialog by fingers alone, aiming in
// the simulated yard by dragging, the keyboard through the page's real text field; on a desktop
// (1366 x 768, mouse) the menu into the wall flow and a held key that walks the phone; a German
// browser; the photo picker opened by a tap, cancelled, and given a file the browser cannot
// decode. It measures what the page costs: bytes and time to the drawn menu, frames drawn while
// idle, while dragging the product and while a slider moves (written to PERF_FILE as JSON).
//   node checks/page_controls.js SITE_DIR [SCREENSHOT_DIR] [PERF_FILE]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launch, verdicts, driver } = require("./browser");

const deg = 180 / Math.PI;

// Fingers that move at the screen's pace: touch events sent every 16 ms without waiting for each
// to be taken (as a finger moves), from one point to another over `ms`.
async function swipe(page, d, from, to, ms) {
  const [x0, y0] = await d.point(from), [x1, y1] = await d.point(to);
  const client = await page.createCDPSession();
  const sent = [client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: x0, y: y0, id: 1 }] })];
  const t0 = Date.now();
  for (;;) {
    const k = Math.min(1, (Date.now() - t0) / ms);
    sent.push(client.send("Input.dispatchTouchEvent",
      { type: "touchMove", touchPoints: [{ x: x0 + (x1 - x0) * k, y: y0 + (y1 - y0) * k, id: 1 }] }));
    if (k >= 1) break;
    await d.pause(16);
  }
  sent.push(client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }));
  await Promise.all(sent);
  await client.detach();
}

// The photo picker from the find-the-ground step's photo button, by a real tap: a cancelled
// picker leaves the app where it was, a file the browser cannot decode gets the app's dialog. On
// a phone without AR the photo is the first thing the step offers, and the step waits for it.
async function photoPicker(page, d, check, { touch }) {
  const state = await d.state();
  const label = "Use a photo of my house";
  await d.pause(1500);
  const controls = await page.evaluate(() => window.parvelScreen.controls.map((c) => ({ label: c.label, photo: !!c.photo })));
  if (touch) {
    const photoAt = controls.findIndex((c) => c.photo), confirmAt = controls.findIndex((c) => c.label === "Confirm");
    check(photoAt >= 0 && controls[photoAt].label === label && confirmAt > photoAt && (await d.state()) === state,
      `a phone without AR is offered the photo first, and the step waits (${controls.map((c) => c.label).join(", ")})`);
    await d.shot("phone_find_ground_photo.png");
  }
  const pick = async () => {
    const button = await d.control(label);
    if (!button) return null;
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 15000 }).catch(() => null), d.tapAt(button.at)]);
    return chooser;
  };
  let chooser = await pick();
  check(!!chooser && chooser.isMultiple() === false, `a ${touch ? "tap" : "click"} on "${label}" opens the photo picker`);
  if (!chooser) return;
  await chooser.cancel();
  await d.pause(1000);
  check((await d.state()) === state && !(await page.evaluate(() => window.parvelPhoto)), "a cancelled picker leaves the app where it was");
  const broken = path.join(os.tmpdir(), `parvel-not-a-photo-${process.pid}.jpg`);
  fs.writeFileSync(broken, "not a photo at all");
  chooser = await pick();
  if (chooser) await chooser.accept([broken]);
  const said = await page.waitForFunction(() => window.parvelScreen && /cannot be opened/.test(window.parvelScreen.title),
    { timeout: 20000, polling: 100 }).then(() => true, () => false);
  fs.rmSync(broken, { force: true });
  check(said, "a file the browser cannot decode gets the app's dialog (\"This photo cannot be opened\")");
  let closed = false;
  // The dialog slides in from above: OK is tapped once it is on the screen, and the dialog
  // counts as closed when its title has gone and the step's controls are back.
  for (let i = 0; i < 10 && !closed; ++i) {
    const ok = await d.control("OK");
    if (!ok || ok.at[1] <= 0 || ok.at[1] >= 1) {
      await d.pause(300);
      continue;
    }
    await d.tapAt(ok.at);
    closed = await page.waitForFunction((l) => !/cannot be opened/.test(window.parvelScreen.title) &&
      window.parvelScreen.controls.some((c) => c.label === l), { timeout: 4000, polling: 100 }, label)
      .then(() => true, () => false);
  }
  check(closed && (await d.state()) === state, "the dialog's OK goes back to the step");
}

async function phone(browser, server, shots, check, perf) {
  const page = await (await browser.createBrowserContext()).newPage();
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  server.reset();
  await page.goto(`${server.url}?lang=en`);
  const d = driver(page, shots, { touch: true });
  const menu = await page.waitForFunction(() => window.parvelFirstFrame && window.parvelView && window.parvelView.state === "MainMenu",
    { timeout: 120000, polling: 20 }).then(() => true, () => false);
  check(menu, "the main menu shows on the phone");
  perf.bytesToMenu = server.sent();
  const load = await page.evaluate(() => ({ menu: window.parvelFirstFrame, poster: window.parvelPosterShown || 0 }));
  perf.msToMenu = Math.round(load.menu);
  check(perf.bytesToMenu <= 3 * 1024 * 1024, `at most 3 MB before the menu is drawn (${(perf.bytesToMenu / 1048576).toFixed(2)} MB)`);
  check(load.poster > 0 && load.poster < load.menu, `the poster shows before the app draws (${Math.round(load.poster)} ms, menu at ${perf.msToMenu} ms)`);
  const cover = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { w: r.width / innerWidth, h: r.height / innerHeight };
  });
  check(cover.w >= 0.95 && cover.h >= 0.9, `the canvas fills the phone (${Math.round(cover.w * 100)} % x ${Math.round(cover.h * 100)} %)`);
  await d.shot("phone_menu.png");
  await d.pause(1000);
  perf.idle = await d.framesDuring(() => d.pause(2000));
  check(perf.idle.frames === 0, `nothing is drawn while nothing changes (${perf.idle.frames} frames in 2 s)`);
  // The reachable layer: the menu's controls as buttons with their labels, the title for
  // screen readers.
  const reach = await page.evaluate(() => ({
    labels: [...document.querySelectorAll("#reach-controls button")].map((b) => b.getAttribute("aria-label")),
    title: document.getElementById("reach-step").textContent,
    live: document.getElementById("reach-step").getAttribute("aria-live"),
  }));
  check(reach.labels.includes("Awnings") && reach.title.length > 0 && reach.live === "polite",
    `the menu's controls and title are in the reachable layer (${reach.labels.join(", ")})`);

  check(await d.tapUntil("Awnings", ["TutorialFindGround", "FindGround"]), "a tap on Awnings opens the wall flow");
  check(await d.tapUntil("Start", ["FindGround"]), "a tap on Start goes on to finding the ground");
  await photoPicker(page, d, check, { touch: true });
  // On with the ground the simulated yard has at once.
  check(await d.tapUntil("Confirm", ["TutorialPlacePoint", "FindFirstPoint"]), "Confirm goes on with the ground found");
  // Aiming by dragging the picture: each drag turns the phone towards a point of the yard.
  const look = async (yaw, tilt) => {
    const [w, h] = (await d.view()).screen;
    const fx = yaw / (60 * (w / h)), fy = tilt / 60;
    await d.drag([0.5 + fx / 2, 0.6 - fy / 2], [0.5 - fx / 2, 0.6 + fy / 2], { ms: 500 });
  };
  const aim = async (target) => {
    for (let i = 0; i < 6; ++i) {
      const { forward: f, camera: p } = await d.view();
      const dx = target[0] - p[0], dy = target[1] - p[1], dz = target[2] - p[2];
      const yaw = (Math.atan2(dx, dz) - Math.atan2(f[0], f[2])) * deg;
      const tilt = (Math.atan2(dy, Math.hypot(dx, dz)) - Math.asin(f[1])) * deg;
      if (Math.abs(yaw) < 0.5 && Math.abs(tilt) < 0.5) return true;
      await look(yaw, tilt);
      await d.pause(300);
    }
    return false;
  };
  // The mark-the-wall tutorial's button takes taps after its clip has played a while.
  await d.pause(3200);
  check(await d.tapUntil("Understood", ["FindFirstPoint"]), "the mark-the-wall tutorial is understood");
  check(await aim([-1.5, 0, 7.6]), "dragging aims at the wall's left foot");
  check(await d.tapUntil("Confirm", ["FindSecondPoint"]), "the first point is taken");
  check(await aim([1.5, 0, 7.6]), "dragging aims along the wall to its right foot");
  await d.shot("phone_second_point.png");
  check(await d.tapUntil("Confirm", ["TutorialPlaceProduct", "PlaceProduct"]), "the second point is taken");
  check(await d.tapUntil("Understood", ["PlaceProduct"]), "the height tutorial is understood");
  check(await aim([0, 2.5, 7.85]), "dragging tilts the aim up the wall");
  check(await d.tapUntil("Confirm", ["TutorialEditProduct", "EditProduct"]), "the height is confirmed: the product stands");
  check(await d.tapUntil("Understood", ["EditProduct"]), "the editing tutorial is understood");
  await d.pause(1000);
  // The product dragged along the wall, back and forth, at a finger's pace.
  await swipe(page, d, [0.5, 0.52], [0.62, 0.52], 1500);
  perf.drag = await d.framesDuring(() => swipe(page, d, [0.62, 0.52], [0.42, 0.52], 3000));
  check(perf.drag.frames > 10, `dragging the product draws it as it moves (${perf.drag.fps.toFixed(1)} frames a second)`);
  await d.shot("phone_dragged.png");
  check(await d.tapUntil("Done", ["ProductTab"]), "Done opens the product screen");

  // A slider moved: the hour of the sun.
  await d.pause(1000);
  // Each with the size of the screen its pixels are of (the drawn frame may be smaller while it moves).
  const sliders = () => page.evaluate(() => window.parvelScreen.controls.filter((c) => c.kind === "slider")
    .map((c) => ({ ...c, size: window.parvelScreen.size })));
  for (let i = 0; i < 5 && !(await sliders()).length; ++i) {
    await d.tapAt((await d.control("Sun and shade")).at);
    await d.pause(1200);
  }
  const hour = (await sliders()).pop();
  check(!!hour, "the sun's tab shows its sliders");
  if (hour) {
    const [w, h] = hour.size;
    const y = 1 - (hour.rect[1] + hour.rect[3]) / 2 / h;
    const x0 = hour.rect[0] / w + 0.02, x1 = hour.rect[2] / w - 0.02;
    perf.slider = await d.framesDuring(() => swipe(page, d, [x0 + (x1 - x0) * hour.value, y], [x0 + (x1 - x0) * 0.2, y], 2500));
    const after = await page.evaluate((id) => window.parvelScreen.controls.find((c) => c.id === id), hour.id);
    check(after && Math.abs(after.value - hour.value) > 0.1, `a finger moves the slider (${hour.value.toFixed(2)} to ${after ? after.value.toFixed(2) : "?"}, ${perf.slider.fps.toFixed(1)} frames a second)`);
  }

  // The price request: the reseller found by typing into the page's real search field, the
  // e-mail typed into the real e-mail field, the consent and the send.
  for (let i = 0; i < 5 && !(await d.control("E-mail address")); ++i) {
    await d.tapAt((await d.control("Price request")).at);
    await d.pause(1200);
  }
  check(!!(await d.control("E-mail address")), "the price request opens");
  for (let i = 0; i < 5 && !(await d.control(/^Search/)); ++i) {
    const c = await d.control(/nearest|Reseller|reseller/);
    if (c) await d.tapAt(c.at);
    await d.pause(1500);
  }
  const search = await d.control(/^Search/);
  check(search && search.type === "search", "the reseller search is a search field");
  if (search) {
    const [x, y] = await d.point(search.at);
    const isSearch = () => document.activeElement && document.activeElement.tagName === "INPUT" && document.activeElement.type === "search";
    for (let i = 0; i < 4; ++i) {
      await page.touchscreen.tap(x, y);
      if (await page.waitForFunction(isSearch, { timeout: 3000, polling: 100 }).then(() => true, () => false)) break;
    }
    const input = await page.evaluate(() => document.activeElement && { tag: document.activeElement.tagName, type: document.activeElement.type });
    check(input && input.tag === "INPUT" && input.type === "search", "a tap on it focuses a real search field over it (the phone's keyboard opens)");
    await page.keyboard.type("Zü", { delay: 40 });
    // A phone's keyboard composes the word being typed until a space or the end of the editing.
    const ime = await page.createCDPSession();
    await ime.send("Input.imeSetComposition", { text: "r", selectionStart: 1, selectionEnd: 1 });
    await ime.detach();
    const typed = await page.waitForFunction(() => window.parvelScreen.controls.some((c) => c.kind === "field" && c.text === "Zür"),
      { timeout: 20000, polling: 100 }).then(() => true, () => false);
    check(typed, "\"Zür\" arrives in the app's search field as \"Zür\", the word still being composed");
    await d.shot("phone_search.png");
    // The first tap after typing is the user's, taken where it lands.
    await d.pause(1500);
    const row = await d.control(/Zürcher/);
    if (row) await d.tapAt(row.at);
    const taken = !!row && await page.waitForFunction(() => window.parvelScreen.controls.some((c) => c.label === "E-mail address"),
      { timeout: 10000, polling: 100 }).then(() => true, () => false);
    check(taken, `the first tap after typing takes the reseller found (${row ? row.label : "no row shown"}; then ${
      await page.evaluate(() => window.parvelScreen.controls.map((c) => c.label).join(", "))})`);
  }
  for (let i = 0; i < 6 && !(await d.control("E-mail address")); ++i) {
    const row = await d.control(/Zürcher/);
    if (row) await d.tapAt(row.at);
    await d.pause(1500);
  }
  const mail = await d.control("E-mail address");
  check(!!mail && !!(await d.control(/Zürcher/)), "the reseller found is taken into the form");
  if (mail) {
    const [x, y] = await d.point(mail.at);
    // The page's field is placed once the app's frame has focused its own: a slow frame is
    // waited for, and a tap it missed is tapped again, as a user would.
    const focused = () => page.evaluate(() => document.activeElement && document.activeElement.type);
    let type;
    for (let i = 0; i < 6 && type !== "email"; ++i) {
      // Where the field is now: the form may still have been sliding in when it was first seen.
      const now = (await d.control("E-mail address")) || mail;
      const [fx, fy] = i === 0 ? [x, y] : await d.point(now.at);
      await page.touchscreen.tap(fx, fy);
      type = await page.waitForFunction(() => document.activeElement && document.activeElement.type === "email",
        { timeout: 3000, polling: 100 }).then(() => "email", focused);
    }
    check(type === "email", `the e-mail field is a real e-mail field (${type})`);
    await page.keyboard.type("anna@example.com", { delay: 20 });
    await d.pause(500);
    const consent = await d.control(/^I agree/);
    if (consent && !consent.on) await d.tapAt(consent.at);
    check(!!consent && await page.waitForFunction(() => window.parvelScreen.controls.some((c) => /^I agree/.test(c.label) && c.on),
      { timeout: 10000, polling: 100 }).then(() => true, () => false), "the first tap after typing the e-mail takes the consent");
  }
  for (let i = 0; i < 4; ++i) {
    const consent = await d.control(/^I agree/);
    if (!consent || consent.on) break;
    await d.tapAt(consent.at);
    await d.pause(800);
  }
  for (let i = 0; i < 5 && !(await d.control("OK")); ++i) {
    const send = await d.control("Request a price");
    if (send) await d.tapAt(send.at);
    await d.pause(2000);
  }
  const thanks = await page.evaluate(() => ({ title: window.parvelScreen.title, opened: window.parvelOpened || [] }));
  // A browser sends no mail itself: the dialog says the mail program has the message.
  check(!!(await d.control("OK")) && thanks.title.length > 0 &&
    thanks.opened.some((u) => /^mailto:info@beschattungen-zurcher-ag/.test(u) && /anna%40example\.com/.test(u)),
  `the closing dialog follows, with the mail to the reseller written for the mail program ("${thanks.title}")`);
  await d.shot("phone_thank_you.png");
  await page.close();
}

async function desktop(browser, server, shots, check) {
  const page = await (await browser.createBrowserContext()).newPage();
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(`${server.url}?lang=en`);
  const d = driver(page, shots);
  check(await d.waitState(["MainMenu"], 120000), "the main menu shows on the desktop");
  // The language follows the page's address (and else the browser's).
  check((await page.evaluate(() => document.documentElement.lang)) === "en", "the page speaks English");
  const fit = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { h: r.height / innerHeight, aspect: r.width / r.height, screen: window.parvelView.screen };
  });
  check(fit.h >= 0.99 && Math.abs(fit.aspect - 0.75) < 0.01 && Math.abs(fit.screen[0] / fit.screen[1] - 0.75) < 0.01,
    `the app fills the window's height and lays out for its aspect (${fit.screen.join(" x ")})`);
  await d.shot("page_menu.png");
  check(await d.tapUntil("Awnings", ["TutorialFindGround", "FindGround"]), "a click on Awnings opens the wall flow");
  check(await d.tapUntil("Start", ["FindGround", "TutorialPlacePoint", "FindFirstPoint"]), "a click on Start goes on to finding the ground");
  await d.shot("page_find_ground.png");
  const before = (await d.view()).camera;
  await page.keyboard.down("KeyW");
  await d.pause(700);
  await page.keyboard.up("KeyW");
  await d.pause(300);
  const after = (await d.view()).camera;
  const moved = Math.hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]);
  check(moved > 0.05, `holding W walks the phone (the AR camera moved ${moved.toFixed(2)} m)`);
  // The keyboard reaches the app's controls through the reachable layer: Tab to Home, Enter.
  let focused = "";
  for (let i = 0; i < 12 && focused !== "Home"; ++i) {
    await page.keyboard.press("Tab");
    focused = await page.evaluate(() => document.activeElement && document.activeElement.getAttribute("aria-label"));
  }
  check(focused === "Home", `the Tab key reaches the app's Home button (${focused})`);
  const labels = () => page.evaluate(() => window.parvelScreen.controls.map((c) => c.label).join("|"));
  const shown = await labels();
  await page.keyboard.press("Enter");
  const asked = await page.waitForFunction((was) => window.parvelScreen.controls.map((c) => c.label).join("|") !== was,
    { timeout: 20000, polling: 100 }, shown).then(() => true, () => false);
  check(asked, `Enter on it acts as a tap: the app asks whether to go home (${await labels()})`);
  await d.shot("page_walked.png");
  await page.close();

  // A browser that prefers German gets the page and the app in German.
  const german = await (await browser.createBrowserContext()).newPage();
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
  await german.close();
}

async function main() {
  const [site, shots, perfFile] = process.argv.slice(2);
  const server = await serve(site);
  const browser = await launch();
  const { failures, check } = verdicts();
  const perf = {};
  try {
    await phone(browser, server, shots, check, perf);
    await desktop(browser, server, shots, check);
  } finally {
    await browser.close();
    server.close();
  }
  const fps = (m) => (m ? m.fps.toFixed(1) : "?");
  console.log(`web: phone ${(perf.bytesToMenu / 1048576).toFixed(2)} MB and ${perf.msToMenu} ms to the drawn menu; ` +
    `${perf.idle ? perf.idle.frames : "?"} frames idle, ${fps(perf.drag)} frames a second dragging, ${fps(perf.slider)} with a slider`);
  if (perfFile) fs.writeFileSync(perfFile, JSON.stringify(perf, null, 1));
  console.log(`web: page controls ${failures.length ? "FAILED" : "passed"}`);
  if (failures.length) process.exitCode = 1;
}

main().catch((e) => {
  console.error("web:", e.message);
  process.exitCode = 1;
});
