// The page around the app: the canvas kept in the phone's aspect and as large as the window
// allows, mouse and keys turned into the app's events, the loading bar, the picture a share
// opens, and the data folder kept in IndexedDB. parvel.js (the app) reads Module.parvelPage.
"use strict";

(function () {
  const texts = {
    en: {
      loading: "Loading", starting: "Starting", helpTitle: "Trying it on a desktop",
      helpMouse: "Mouse: one finger (click to tap, drag to move); a tapped text field takes what you type.",
      helpPinch: "Wheel or right-drag: pinch (Shift or a vertical drag pinches vertically).",
      helpWalk: "W/S or \u2191/\u2193: walk forward and back; A/D: step aside.",
      helpTurn: "\u2190/\u2192: turn; R/F: tilt the phone up and down.",
      helpHeight: "Q/E: hold the phone lower or higher.",
      helpMail: "A price request opens your mail program with the message written: a browser cannot send mail itself.",
      save: "Save", share: "Share\u2026", close: "Close", failed: "The app could not start",
    },
    de: {
      loading: "Wird geladen", starting: "Wird gestartet", helpTitle: "Am Computer ausprobieren",
      helpMouse: "Maus: ein Finger (Klick tippt, Ziehen verschiebt); ein angetipptes Textfeld nimmt Getipptes auf.",
      helpPinch: "Mausrad oder Ziehen mit der rechten Taste: zwei Finger (Umschalt oder senkrechtes Ziehen: senkrecht).",
      helpWalk: "W/S oder \u2191/\u2193: vor und zur\u00fcck gehen; A/D: zur Seite.",
      helpTurn: "\u2190/\u2192: drehen; R/F: das Telefon nach oben und unten neigen.",
      helpHeight: "Q/E: das Telefon tiefer oder h\u00f6her halten.",
      helpMail: "Eine Preisanfrage \u00f6ffnet Ihr E-Mail-Programm mit der fertigen Nachricht: ein Browser kann selbst keine E-Mails senden.",
      save: "Speichern", share: "Teilen\u2026", close: "Schlie\u00dfen", failed: "Die App konnte nicht starten",
    },
  };
  const query = new URLSearchParams(window.location.search);
  const wanted = [query.get("lang"), ...(navigator.languages || [navigator.language || "en"])];
  const lang = wanted.map((l) => (l || "").slice(0, 2).toLowerCase()).find((l) => texts[l]) || "en";
  const t = texts[lang];
  document.documentElement.lang = lang;
  for (const el of document.querySelectorAll("[data-text]")) el.textContent = t[el.dataset.text];

  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const loadingText = document.getElementById("loading-text");
  const loadingBar = document.getElementById("loading-bar");
  const statusBox = document.getElementById("status");
  const shareBox = document.getElementById("share");
  const help = document.getElementById("help");
  // A played scenario (a test) opens nothing outside the page.
  const playing = !!query.get("scenario");

  // The canvas as large as the window allows in the aspect of its pixels (the phone's screen).
  function fit() {
    const aspect = canvas.width / canvas.height;
    const w = window.innerWidth, h = window.innerHeight;
    const width = Math.min(w, h * aspect);
    canvas.style.width = Math.floor(width) + "px";
    canvas.style.height = Math.floor(width / aspect) + "px";
  }
  window.addEventListener("resize", fit);
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });
  fit();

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

  // Events for the app, in the screen's pixels with the origin at the lower left.
  const events = [];
  function at(e) {
    const r = canvas.getBoundingClientRect();
    return {
      x: ((e.clientX - r.left) * canvas.width) / r.width,
      y: ((r.bottom - e.clientY) * canvas.height) / r.height,
    };
  }
  let buttons = 0;
  canvas.addEventListener("mousedown", (e) => {
    canvas.focus();
    if (e.button !== 0 && e.button !== 2) return;
    buttons |= 1 << e.button;
    events.push({ type: "down", button: e.button, shift: e.shiftKey, ...at(e) });
    e.preventDefault();
  });
  window.addEventListener("mousemove", (e) => {
    if (buttons) events.push({ type: "move", shift: e.shiftKey, ...at(e) });
  });
  window.addEventListener("mouseup", (e) => {
    if (!(buttons & (1 << e.button))) return;
    buttons &= ~(1 << e.button);
    events.push({ type: "up", button: e.button, ...at(e) });
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("wheel", (e) => {
    // Lines, whatever the browser counts in.
    const lines = e.deltaMode === 1 ? e.deltaY : e.deltaMode === 2 ? e.deltaY * 20 : e.deltaY / 40;
    events.push({ type: "wheel", wheel: lines, shift: e.shiftKey, ...at(e) });
    e.preventDefault();
  }, { passive: false });
  // The phone's keys, and what is typed (the app decides: a focused text field takes it all).
  const keys = new Set(["KeyW", "KeyA", "KeyS", "KeyD", "KeyQ", "KeyE", "KeyR", "KeyF",
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Backspace"]);
  window.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey || !shareBox.hidden) return;
    events.push({ type: "keydown", key: e.code, text: e.key.length === 1 ? e.key : e.key === "Enter" ? "\n" : "" });
    if (keys.has(e.code)) e.preventDefault();
  });
  window.addEventListener("keyup", (e) => {
    events.push({ type: "keyup", key: e.code });
  });
  window.addEventListener("blur", () => {
    buttons = 0;
    events.push({ type: "blur" });
  });

  // The help shows until the user closes it once.
  let helpSeen = false;
  try {
    helpSeen = localStorage.getItem("parvel.helpSeen") === "1";
  } catch (e) {}
  help.hidden = helpSeen || !!query.get("scenario");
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
    canvas.focus();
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

  window.Module = {
    canvas,
    parvelPage: {
      events, progress, status, persist, share, openUrl,
      sessionEnded(ok, summary) {
        window.parvelSession = { ok, summary };
      },
    },
    // The data folder lives in IndexedDB: read back before the app starts.
    preRun: [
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
