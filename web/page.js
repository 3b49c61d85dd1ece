// The page around the app: the canvas filling the phone's screen (or the desktop window's
// height), every pointer turned into the app's fingers, real text fields over the app's so
// that a phone's keyboard opens, the app's controls mirrored for screen readers and the Tab key,
// the poster until the first frame, the loading bar, the picture a share opens, and the data
// folder kept in IndexedDB. parvel.js (the app) reads Module.parvelPage.
"use strict";

(function () {
  const texts = {
    en: {
      loading: "Loading", starting: "Starting", helpTitle: "How to try it", helpButton: "Help",
      helpFinger: "Tap, drag and pinch with your fingers as in any app.",
      helpLook: "While marking the wall, drag the picture to look around the yard.",
      helpMouse: "Mouse: one finger (click to tap, drag to move); a clicked text field takes what you type.",
      helpPinch: "Wheel or right-drag: pinch (Shift or a vertical drag pinches vertically).",
      helpWalk: "W/S or \u2191/\u2193: walk forward and back; A/D: step aside.",
      helpTurn: "\u2190/\u2192: turn; R/F: tilt the phone up and down.",
      helpHeight: "Q/E: hold the phone lower or higher.",
      helpMail: "A price request opens your mail program with the message written: a browser cannot send mail itself.",
      save: "Save", share: "Share\u2026", close: "Close", failed: "The app could not start",
      photo: "Choose a photo",
    },
    de: {
      loading: "Wird geladen", starting: "Wird gestartet", helpTitle: "So probieren Sie es aus", helpButton: "Hilfe",
      helpFinger: "Tippen, ziehen und mit zwei Fingern zoomen wie in jeder App.",
      helpLook: "Beim Markieren der Wand das Bild ziehen, um sich im Garten umzusehen.",
      helpMouse: "Maus: ein Finger (Klick tippt, Ziehen verschiebt); ein angeklicktes Textfeld nimmt Getipptes auf.",
      helpPinch: "Mausrad oder Ziehen mit der rechten Taste: zwei Finger (Umschalt oder senkrechtes Ziehen: senkrecht).",
      helpWalk: "W/S oder \u2191/\u2193: vor und zur\u00fcck gehen; A/D: zur Seite.",
      helpTurn: "\u2190/\u2192: drehen; R/F: das Telefon nach oben und unten neigen.",
      helpHeight: "Q/E: das Telefon tiefer oder h\u00f6her halten.",
      helpMail: "Eine Preisanfrage \u00f6ffnet Ihr E-Mail-Programm mit der fertigen Nachricht: ein Browser kann selbst keine E-Mails senden.",
      save: "Speichern", share: "Teilen\u2026", close: "Schlie\u00dfen", failed: "Die App konnte nicht starten",
      photo: "Foto w\u00e4hlen",
    },
  };
  const query = new URLSearchParams(window.location.search);
  const wanted = [query.get("lang"), ...(navigator.languages || [navigator.language || "en"])];
  const lang = wanted.map((l) => (l || "").slice(0, 2).toLowerCase()).find((l) => texts[l]) || "en";
  const t = texts[lang];
  document.documentElement.lang = lang;
  for (const el of document.querySelectorAll("[data-text]")) el.textContent = t[el.dataset.text];
  for (const el of document.querySelectorAll("[data-label]")) el.setAttribute("aria-label", t[el.dataset.label]);

  const canvas = document.getElementById("canvas");
  const poster = document.getElementById("poster");
  const overlay = document.getElementById("overlay");
  const probe = document.getElementById("probe");
  const loading = document.getElementById("loading");
  const loadingText = document.getElementById("loading-text");
  const loadingBar = document.getElementById("loading-bar");
  const statusBox = document.getElementById("status");
  const shareBox = document.getElementById("share");
  const help = document.getElementById("help");
  // A played scenario (a test) opens nothing outside the page.
  const playing = !!query.get("scenario");
  // ?device= shows that profile's screen whole, in its aspect; otherwise the app lays out for
  // the page.
  const fixedScreen = !!query.get("device") || playing;
  // A touch screen (a phone, a tablet) rather than a mouse.
  const touchScreen = window.matchMedia("(pointer: coarse)").matches;
  document.body.classList.toggle("touch", touchScreen);
  // The widest the screens lay out for (portrait 3:4); a wider window shows a strip of its height.
  const kWidestAspect = 3 / 4;

  // The canvas's box in CSS pixels.
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    let width = w, height = h;
    if (fixedScreen) {
      const aspect = canvas.width / canvas.height;
      width = Math.min(w, h * aspect);
      height = width / aspect;
    } else if (w / h > kWidestAspect) {
      width = Math.round(h * kWidestAspect);
    }
    for (const el of [canvas, poster]) {
      el.style.width = width + "px";
      el.style.height = height + "px";
    }
  }
  window.addEventListener("resize", layout);
  if (fixedScreen) new MutationObserver(layout).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });
  layout();

  // What the app lays its screen out for: the canvas's CSS size, the device pixels per CSS
  // pixel, the safe area's insets where the canvas reaches the screen's edges, and the AR
  // session's layer while one runs.
  function viewport() {
    const r = canvas.getBoundingClientRect();
    const s = getComputedStyle(probe);
    const inset = (v) => parseFloat(v) || 0;
    const edge = (near) => (near ? 1 : 0);
    const xr = Module.parvelXr && Module.parvelXr.session && Module.parvelXr.layer ? Module.parvelXr.layer : null;
    if (xr) {
      return {
        width: window.innerWidth, height: window.innerHeight, pixelRatio: window.devicePixelRatio || 1,
        insets: [inset(s.paddingTop), inset(s.paddingRight), inset(s.paddingBottom), inset(s.paddingLeft)],
        xr: [xr.framebufferWidth, xr.framebufferHeight],
      };
    }
    return {
      width: r.width, height: r.height, pixelRatio: window.devicePixelRatio || 1,
      insets: [
        inset(s.paddingTop) * edge(r.top <= 0.5), inset(s.paddingRight) * edge(r.right >= window.innerWidth - 0.5),
        inset(s.paddingBottom) * edge(r.bottom >= window.innerHeight - 0.5), inset(s.paddingLeft) * edge(r.left <= 0.5),
      ],
      xr: null,
    };
  }

  function progress(fraction, text) {
    if (fraction < 0) {
      loading.classList.add("done");
      return;
    }
    loading.classList.remove("done");
    loadingText.textContent = text;
    loadingBar.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
    loading.setAttribute("aria-valuenow", String(Math.round(fraction * 100)));
  }
  progress(0, t.loading);

  // The screen's pixels (origin lower left) of a point of the window, and back: through the
  // canvas, or the AR session's full-screen view.
  function screenBox() {
    const xr = Module.parvelXr && Module.parvelXr.session && Module.parvelXr.layer;
    if (xr) {
      return { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    }
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  }
  // Shares of the screen from its lower left: the app's screen may change its pixels (a still
  // picture drawn larger) between the event and the frame that takes it.
  function at(e) {
    const b = screenBox();
    return { x: (e.clientX - b.left) / b.width, y: (b.top + b.height - e.clientY) / b.height };
  }

  // Events for the app.
  const events = [];
  // Every pointer of the overlay (the page's own buttons and fields aside) is a finger.
  const mine = (e) => e.target.closest && e.target.closest("button, a, input, #help, #share, #status");
  const down = new Set();
  // The photo control each finger went down on: lifted on it, the tap opens the picker.
  const downOnPhoto = new Map();
  overlay.addEventListener("pointerdown", (e) => {
    if (mine(e)) return;
    const photoControl = photoControlAt(e.clientX, e.clientY);
    if (photoControl) downOnPhoto.set(e.pointerId, photoControl.id);
    else downOnPhoto.delete(e.pointerId);
    if (document.activeElement && document.activeElement.tagName === "INPUT") document.activeElement.blur();
    const mouse = e.pointerType === "mouse";
    if (mouse && e.button !== 0 && e.button !== 2) return;
    down.add(e.pointerId);
    try {
      overlay.setPointerCapture(e.pointerId);
    } catch (err) {}
    events.push({ type: "down", pointer: e.pointerId, mouse, button: e.button, shift: e.shiftKey, ...at(e) });
    e.preventDefault();
  });
  overlay.addEventListener("pointermove", (e) => {
    if (!down.has(e.pointerId)) return;
    // Every position the browser saw since the last event, not only the last.
    const list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const c of list.length ? list : [e])
      events.push({ type: "move", pointer: e.pointerId, mouse: e.pointerType === "mouse", shift: e.shiftKey, ...at(c) });
  });
  const up = (type) => (e) => {
    if (!down.delete(e.pointerId)) return;
    const on = downOnPhoto.get(e.pointerId);
    downOnPhoto.delete(e.pointerId);
    if (type === "up" && on) {
      const c = photoControlAt(e.clientX, e.clientY);
      if (c && c.id === on) openPicker();
    }
    events.push({ type, pointer: e.pointerId, mouse: e.pointerType === "mouse", button: e.button, ...at(e) });
  };
  overlay.addEventListener("pointerup", up("up"));
  overlay.addEventListener("pointercancel", up("cancel"));
  overlay.addEventListener("contextmenu", (e) => e.preventDefault());
  overlay.addEventListener("wheel", (e) => {
    if (mine(e)) return;
    // Lines, whatever the browser counts in.
    const lines = e.deltaMode === 1 ? e.deltaY : e.deltaMode === 2 ? e.deltaY * 20 : e.deltaY / 40;
    events.push({ type: "wheel", wheel: lines, shift: e.shiftKey, mouse: true, ...at(e) });
    e.preventDefault();
  }, { passive: false });
  // Some phones' browsers count only a touch's end as the gesture that may open a picker.
  overlay.addEventListener("touchend", (e) => {
    const touch = e.changedTouches && e.changedTouches[0];
    if (!touch || mine(e)) return;
    const c = photoControlAt(touch.clientX, touch.clientY);
    if (c) openPicker();
  });
  // No page scroll, zoom or pull-to-refresh takes a finger from the app.
  for (const type of ["touchstart", "touchmove", "gesturestart"])
    overlay.addEventListener(type, (e) => {
      if (!mine(e)) e.preventDefault();
    }, { passive: false });

  // The phone's keys, and what is typed into the app's field without a page field focused.
  const keys = new Set(["KeyW", "KeyA", "KeyS", "KeyD", "KeyQ", "KeyE", "KeyR", "KeyF",
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Backspace"]);
  window.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey || !shareBox.hidden) return;
    if (e.target.closest && e.target.closest("input, button, a")) return;
    events.push({ type: "keydown", key: e.code, text: e.key.length === 1 ? e.key : e.key === "Enter" ? "\n" : "" });
    if (keys.has(e.code)) e.preventDefault();
  });
  window.addEventListener("keyup", (e) => {
    events.push({ type: "keyup", key: e.code });
  });
  window.addEventListener("blur", () => {
    down.clear();
    events.push({ type: "blur" });
  });

  // The app's screen as the page mirrors it: a real, invisible text field over each of the
  // app's (the phone's keyboard, autofill, any script or accent), and a button for each
  // control, in a layer a screen reader and the Tab key reach. The app's text is the one source.
  const reachTitle = document.getElementById("reach-title");
  const reachStep = document.getElementById("reach-step");
  const reachControls = document.getElementById("reach-controls");
  const mirrored = new Map();  // control id -> element
  let described = null;
  function place(el, rect, size) {
    const b = screenBox();
    const kx = b.width / size[0], ky = b.height / size[1];
    el.style.left = b.left + rect[0] * kx + "px";
    el.style.top = b.top + (size[1] - rect[3]) * ky + "px";
    el.style.width = Math.max(1, (rect[2] - rect[0]) * kx) + "px";
    el.style.height = Math.max(1, (rect[3] - rect[1]) * ky) + "px";
  }
  function field(c) {
    const input = document.createElement("input");
    input.className = "app-field";
    input.autocomplete = c.type === "email" ? "email" : c.type === "tel" ? "tel" : "off";
    input.addEventListener("focus", () => events.push({ type: "fieldfocus", target: input.dataset.id }));
    // Every change, a word still being composed too (a phone's keyboard composes each word until
    // a space or the end of the editing): the app's field shows what the page's shows, and the
    // tap that ends the editing changes nothing under the finger.
    input.addEventListener("input", () => events.push({ type: "fieldtext", target: input.dataset.id, text: input.value }));
    input.addEventListener("compositionstart", () => (input.composing = true));
    input.addEventListener("compositionend", () => {
      input.composing = false;
      events.push({ type: "fieldtext", target: input.dataset.id, text: input.value });
    });
    input.addEventListener("keydown", (e) => {
      if (e.key === "Enter" || e.key === "Escape") input.blur();
    });
    input.addEventListener("blur", () => events.push({ type: "fieldblur", target: input.dataset.id }));
    return input;
  }
  function control(c) {
    const b = document.createElement("button");
    b.type = "button";
    b.className = "app-control";
    b.addEventListener("click", () => {
      // Activated by a key or a screen reader: a gesture, in which the picker may open.
      if (b.dataset.photo === "1") openPicker();
      events.push({ type: "activate", target: b.dataset.id });
    });
    return b;
  }
  function screen(view) {
    described = view;
    if (reachTitle.textContent !== view.title) {
      reachTitle.textContent = view.title;
      reachStep.textContent = view.title;
    }
    const seen = new Set();
    for (const c of view.controls) {
      seen.add(c.id);
      const isField = c.kind === "field";
      let el = mirrored.get(c.id);
      if (el && (el.tagName === "INPUT") !== isField) {
        el.remove();
        el = null;
      }
      if (!el) {
        el = isField ? field(c) : control(c);
        el.dataset.id = c.id;
        mirrored.set(c.id, el);
        reachControls.appendChild(el);
      }
      place(el, c.rect, view.size);
      el.setAttribute("aria-label", c.label);
      if (isField) {
        const type = c.type === "standard" ? "text" : c.type;
        if (el.type !== type) el.type = type;
        if (document.activeElement !== el || (!el.composing && el.value !== c.text)) {
          if (!el.composing && el.value !== c.text) el.value = c.text;
        }
        // Focused when the app's field becomes focused, not again from a description that was
        // made before the user's tap elsewhere ended the editing.
        if (c.focused && !el.appFocused && document.activeElement !== el) el.focus({ preventScroll: true });
        el.appFocused = c.focused;
      } else {
        el.textContent = c.label;
        el.dataset.photo = c.photo ? "1" : "0";
        if (c.kind === "toggle") el.setAttribute("aria-pressed", c.on ? "true" : "false");
        if (c.kind === "slider") {
          el.setAttribute("role", "slider");
          el.setAttribute("aria-valuenow", String(Math.round(c.value * 100)));
          el.setAttribute("aria-valuemin", "0");
          el.setAttribute("aria-valuemax", "100");
        }
      }
    }
    for (const [id, el] of mirrored)
      if (!seen.has(id)) {
        mirrored.delete(id);
        el.remove();
      }
    window.parvelScreen = view;
  }
  window.addEventListener("resize", () => described && screen(described));

  // The photo picker: the camera, or the files. A browser opens it only within a user's gesture,
  // so the tap on a control that asks for a photo opens it (the app hears the tap too); a wish
  // of the app's that no tap came with gets the page's own button. The photo is decoded by the
  // browser (any kind it reads, upright by its EXIF orientation), shrunk to the size the app
  // draws it at, and waits with its EXIF fields until the app takes it.
  const photoInput = document.getElementById("photo-input");
  const photoButton = document.getElementById("photo-button");
  let photoLimits = { side: 2048, pixels: 50e6 };
  let pickedPhoto = null;
  let pickerOpened = -1e9;
  // A wish of the app's this soon after the picker opened is that tap's own.
  const kGestureMs = 3000;
  function photoControlAt(clientX, clientY) {
    if (!described) return null;
    const b = screenBox();
    const [w, h] = described.size;
    const x = ((clientX - b.left) / b.width) * w, y = ((b.top + b.height - clientY) / b.height) * h;
    return described.controls.find((c) => c.photo && x >= c.rect[0] && x <= c.rect[2] && y >= c.rect[1] && y <= c.rect[3]) || null;
  }
  function openPicker() {
    const now = performance.now();
    if (now - pickerOpened < 500) return;
    pickerOpened = now;
    photoButton.hidden = true;
    photoInput.click();
  }
  function askPhoto(wanted) {
    window.parvelPhotoWanted = wanted || "photo";
    if (playing || performance.now() - pickerOpened < kGestureMs) return;
    if (navigator.userActivation && navigator.userActivation.isActive) openPicker();
    else photoButton.hidden = false;
  }
  photoButton.addEventListener("click", openPicker);
  // The header's size, before anything is decoded: a photo past the cap never is.
  function imageSize(file) {
    return new Promise((resolve) => {
      const img = new Image();
      const url = URL.createObjectURL(file);
      const done = (size) => {
        URL.revokeObjectURL(url);
        resolve(size);
      };
      img.onload = () => done({ w: img.naturalWidth, h: img.naturalHeight });
      img.onerror = () => done(null);
      img.src = url;
    });
  }
  async function readPhoto(file) {
    const name = String(file.name || "photo").slice(0, 200);
    const refused = (error) => ({ name, width: 0, height: 0, pixels: null, exif: {}, error });
    let exif = {};
    try {
      const r = window.parvelPhotoExif.readPhotoExif(new Uint8Array(await file.slice(0, 256 * 1024).arrayBuffer()));
      exif = r.fields;
      for (const w of r.warnings) console.warn("Parvel: photo " + name + ": " + w);
    } catch (e) {
      console.warn("Parvel: the photo's EXIF fields could not be read", e);
    }
    let bitmap;
    try {
      const size = await imageSize(file);
      if (size && size.w * size.h > photoLimits.pixels)
        return refused(`a photo of ${size.w} x ${size.h} pixels is refused: more than ${Math.round(photoLimits.pixels / 1e6)} million pixels`);
      bitmap = await createImageBitmap(file, { imageOrientation: "from-image" });
    } catch (e) {
      return refused("the browser cannot decode it" + (e && e.message ? " (" + e.message + ")" : ""));
    }
    const k = Math.min(1, photoLimits.side / Math.max(bitmap.width, bitmap.height));
    const width = Math.max(1, Math.round(bitmap.width * k)), height = Math.max(1, Math.round(bitmap.height * k));
    const c = document.createElement("canvas");
    c.width = width;
    c.height = height;
    const g = c.getContext("2d", { alpha: false, willReadFrequently: true });
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = "high";
    g.drawImage(bitmap, 0, 0, width, height);
    bitmap.close();
    const pixels = g.getImageData(0, 0, width, height).data;
    c.width = c.height = 0;
    return { name, width, height, pixels, exif, error: "" };
  }
  photoInput.addEventListener("change", () => {
    const file = photoInput.files && photoInput.files[0];
    // The same file picked again is a change too.
    photoInput.value = "";
    if (!file) return;
    readPhoto(file).then((p) => (pickedPhoto = p), (e) => (pickedPhoto = { name: file.name, error: String(e) }));
  });
  // Cancelled: the app stays where it was.
  photoInput.addEventListener("cancel", () => {
    window.parvelPhotoCancelled = (window.parvelPhotoCancelled || 0) + 1;
  });
  function takePhoto() {
    const p = pickedPhoto;
    pickedPhoto = null;
    return p;
  }

  // The help shows until the user closes it once; on a touch screen it speaks of fingers.
  let helpSeen = false;
  try {
    helpSeen = localStorage.getItem("parvel.helpSeen") === "1";
  } catch (e) {}
  // It opens by itself once on a desktop; on a touch screen, where the app's own tutorials
  // speak of fingers, only from its button.
  help.hidden = helpSeen || playing || touchScreen;
  document.getElementById("help-button").addEventListener("click", () => {
    help.hidden = !help.hidden;
    try {
      localStorage.setItem("parvel.helpSeen", "1");
    } catch (e) {}
  });

  // The picture of a share, over the app.
  const shareImage = document.getElementById("share-image");
  const shareSave = document.getElementById("share-save");
  const shareSend = document.getElementById("share-send");
  let shared = null;
  function share(name, bytes) {
    const type = /\.png$/i.test(name) ? "image/png" : "application/octet-stream";
    const file = new File([bytes], name, { type });
    if (shareImage.src) URL.revokeObjectURL(shareImage.src);
    shareImage.src = URL.createObjectURL(file);
    shareSave.href = shareImage.src;
    shareSave.download = name;
    shared = file;
    shareSend.hidden = !(navigator.canShare && navigator.canShare({ files: [file] }));
    window.parvelShared = (window.parvelShared || []).concat([name]);
    if (!playing) shareBox.hidden = false;
  }
  shareSend.addEventListener("click", () => {
    if (shared) navigator.share({ files: [shared] }).catch(() => {});
  });
  document.getElementById("share-close").addEventListener("click", () => {
    shareBox.hidden = true;
  });

  function openUrl(url) {
    window.parvelOpened = (window.parvelOpened || []).concat([url]);
    if (playing) return true;
    if (/^mailto:/i.test(url)) {
      const a = document.createElement("a");
      a.href = url;
      a.click();
      return true;
    }
    return !!window.open(url, "_blank", "noopener");
  }

  let syncing = false, again = false;
  function persist() {
    if (!window.Module || !Module.FS || playing) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("Parvel: the data folder could not be kept", err);
      if (again) {
        again = false;
        persist();
      }
    });
  }
  setInterval(persist, 3000);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") persist();
  });
  window.addEventListener("pagehide", persist);

  function status(text) {
    statusBox.textContent = text;
    statusBox.hidden = !text;
  }

  // The poster (the menu's picture) shows at once; the first frame drawn takes its place.
  const posterShown = () => (window.parvelPosterShown = window.parvelPosterShown || performance.now());
  if (poster.complete && poster.naturalWidth) posterShown();
  else poster.addEventListener("load", posterShown, { once: true });
  function frames(drawn) {
    if (drawn > 0 && !poster.hidden) {
      poster.hidden = true;
      window.parvelFirstFrame = performance.now();
    }
  }

  window.Module = {
    canvas,
    parvelPage: {
      events, progress, status, persist, share, openUrl, viewport, screen, frames, askPhoto, takePhoto,
      photoLimits(side, pixels) {
        photoLimits = { side, pixels };
      },
      sessionEnded(ok, summary) {
        window.parvelSession = { ok, summary };
      },
    },
    preRun: [
      // The data folder lives in IndexedDB: read back before the app starts.
      function () {
        if (playing) return;
        Module.FS.mkdir("/data");
        Module.FS.mount(Module.IDBFS, {}, "/data");
        Module.addRunDependency("parvel-data");
        Module.FS.syncfs(true, (err) => {
          if (err) console.warn("Parvel: the data folder could not be read", err);
          Module.removeRunDependency("parvel-data");
        });
      },
      // A scenario to play is no part of the page's data: it comes beside the page, where a
      // test serves it (scenarios/NAME.json).
      function () {
        const name = query.get("scenario");
        if (!name || !/^[A-Za-z0-9_-]+$/.test(name)) return;
        Module.addRunDependency("parvel-scenario");
        fetch("scenarios/" + name + ".json").then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.status))))
          .then((text) => {
            for (const dir of ["/content", "/content/scenarios"])
              try {
                Module.FS.mkdir(dir);
              } catch (e) {}
            Module.FS.writeFile("/content/scenarios/" + name + ".json", text);
          }, (err) => console.warn("Parvel: no scenario " + name, err))
          .finally(() => Module.removeRunDependency("parvel-scenario"));
      },
    ],
    // "Downloading data... (1234/5678)" while the content loads.
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) progress(Number(m[1]) / Number(m[2]), t.loading);
      else if (text) progress(1, t.starting);
    },
    print(text) {
      console.log(text);
    },
    printErr(text) {
      console.warn(text);
    },
    onAbort(what) {
      progress(-1, "");
      status(t.failed + ": " + what);
      window.parvelSession = { ok: false, summary: String(what) };
    },
  };
})();
