// The phone's AR session (WebXR immersive-ar) for the app: a "Start AR" button where the browser
// offers one; while it runs, the session's frames drive the app (Module.parvelFrames) and each
// frame's viewer pose, screen-centre hit tests and detected planes wait in Module.parvelXr for
// the app to take. The app lays its screen out for the session's layer and draws into it at its
// size, cleared to transparent over the browser's camera image; the page's transparent overlay
// (#overlay) is the session's DOM overlay and carries the fingers. Without a session the app
// stays in its simulated yard.
"use strict";

(function () {
  const button = document.getElementById("xr-button");
  const de = (navigator.language || "").toLowerCase().startsWith("de") &&
    new URLSearchParams(window.location.search).get("lang") !== "en";
  button.textContent = de ? "AR starten" : "Start AR";
  const xr = { session: null, frame: null, layer: null };
  // The page loads first: parvel.js reads Module when it runs.
  window.Module.parvelXr = xr;

  function pose(t) {
    const p = t.position, o = t.orientation;
    return { p: [p.x, p.y, p.z], q: [o.x, o.y, o.z, o.w] };
  }

  // Emscripten draws the frame into "the default framebuffer" (null): the session's layer while
  // it runs. The app draws at the layer's size, so the copy is one to one.
  function redirect(gl) {
    if (gl.parvelXrPatched) return;
    gl.parvelXrPatched = true;
    const bind = gl.bindFramebuffer.bind(gl);
    const blit = gl.blitFramebuffer.bind(gl);
    let drawToLayer = false;
    gl.bindFramebuffer = (target, fb) => {
      const toLayer = !fb && xr.layer;
      if (target !== gl.READ_FRAMEBUFFER) drawToLayer = !!toLayer;
      bind(target, toLayer ? xr.layer.framebuffer : fb);
    };
    gl.blitFramebuffer = (sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter) => {
      if (drawToLayer && xr.layer) {
        const w = xr.layer.framebufferWidth, h = xr.layer.framebufferHeight;
        blit(sx0, sy0, sx1, sy1, 0, 0, w, h, mask, sx1 - sx0 === w && sy1 - sy0 === h ? gl.NEAREST : gl.LINEAR);
      } else {
        blit(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
      }
    };
  }

  async function start() {
    const canvas = document.getElementById("canvas");
    const gl = canvas.getContext("webgl2");
    if (!gl || !window.Module.parvelFrames) return;
    const session = await navigator.xr.requestSession("immersive-ar", {
      requiredFeatures: ["hit-test"],
      optionalFeatures: ["local-floor", "plane-detection", "dom-overlay"],
      domOverlay: { root: document.getElementById("overlay") },
    });
    await gl.makeXRCompatible();
    redirect(gl);
    xr.layer = new XRWebGLLayer(session, gl, { alpha: true, antialias: false, depth: false });
    session.updateRenderState({ baseLayer: xr.layer });
    let space;
    try {
      space = await session.requestReferenceSpace("local-floor");
    } catch (e) {
      space = await session.requestReferenceSpace("local");
    }
    const viewer = await session.requestReferenceSpace("viewer");
    const hits = await session.requestHitTestSource({ space: viewer });
    const ids = new Map();
    let nextId = 1;
    xr.session = session;
    xr.overlay = session.domOverlayState ? session.domOverlayState.type : null;
    button.hidden = true;
    document.body.classList.add("in-xr");
    session.addEventListener("end", () => {
      xr.session = null;
      xr.layer = null;
      xr.frame = null;
      button.hidden = false;
      document.body.classList.remove("in-xr");
      window.Module.parvelFrames.resumeWindow();
    });
    function onFrame(now, frame) {
      const view = frame.getViewerPose(space);
      const data = { viewer: null, hits: [] };
      if (view) {
        data.viewer = pose(view.transform);
        data.emulated = !!view.emulatedPosition;
        data.fov = (2 * Math.atan(1 / view.views[0].projectionMatrix[5]) * 180) / Math.PI;
      }
      for (const r of frame.getHitTestResults(hits)) {
        const p = r.getPose(space);
        if (p) data.hits.push(pose(p.transform));
      }
      if (frame.detectedPlanes) {
        data.planes = [];
        for (const plane of frame.detectedPlanes) {
          const p = frame.getPose(plane.planeSpace, space);
          if (!p) continue;
          if (!ids.has(plane)) ids.set(plane, nextId++);
          data.planes.push({
            id: ids.get(plane), ...pose(p.transform), vertical: plane.orientation === "vertical",
            polygon: plane.polygon.map((v) => [v.x, v.z]),
          });
        }
        for (const plane of ids.keys()) if (!frame.detectedPlanes.has(plane)) ids.delete(plane);
      }
      xr.frame = JSON.stringify(data);
      if (xr.session && window.Module.parvelFrames.call(now)) session.requestAnimationFrame(onFrame);
    }
    session.requestAnimationFrame(onFrame);
  }

  if (navigator.xr && navigator.xr.isSessionSupported) {
    navigator.xr.isSessionSupported("immersive-ar").then((yes) => {
      button.hidden = !yes;
      // The app's canvas keeps an alpha channel then (it may become the session's layer).
      window.Module.parvelXrSupported = yes;
    }, () => (window.Module.parvelXrSupported = false));
  }
  button.addEventListener("click", () => {
    start().catch((e) => {
      console.warn("Parvel: no AR session", e);
      window.Module.parvelPage.status(String(e && e.message ? e.message : e));
    });
  });
})();
