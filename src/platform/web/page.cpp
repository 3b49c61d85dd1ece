/*
 * Bridges the program and the web page around it. The EM_JS functions run as JavaScript and talk
 * to objects the page hangs on Module or window; the public functions below wrap them in C++
 * types. Text coming back is allocated on the program's heap by the JavaScript side and released
 * by Take, and structured data such as events and photos travels as JSON. Input is polled: the
 * page queues it and the program collects it. Frames go the other way, with the page calling
 * OnAnimationFrame until it returns 0.
 */
#include "platform/web/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace platform::web {

namespace {

// A string the page's script made, handed over in memory it allocated; freed here.
std::string Take(char* text) {
  // Null is how the JavaScript side says there is nothing, so callers see absent and empty text
  // alike.
  if (!text) return {};
  std::string out(text);
  // Pairs with the _malloc in the JavaScript functions, which uses the same heap.
  std::free(text);
  return out;
}

// clang-format off
EM_JS(char*, page_query_parameter, (const char* name), {
  const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  const bytes = lengthBytesUTF8(value) + 1;
  const out = _malloc(bytes);
  stringToUTF8(value, out, bytes);
  return out;
});
// Falls back to the single navigator.language and then to "en", so the list has at least one
// entry.
EM_JS(char*, page_languages, (), {
  const list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || "en"];
  const text = list.join(",");
  const bytes = lengthBytesUTF8(text) + 1;
  const out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});
// The splice empties the queue while reading it, so an event is delivered once.
EM_JS(char*, page_take_events, (), {
  const page = Module.parvelPage;
  if (!page || !page.events.length) return 0;
  const text = JSON.stringify(page.events.splice(0, page.events.length));
  const bytes = lengthBytesUTF8(text) + 1;
  const out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});
// Without a page object the call does nothing, so the program also runs in a page that lacks one.
EM_JS(void, page_progress, (double fraction, const char* text), {
  if (Module.parvelPage) Module.parvelPage.progress(fraction, UTF8ToString(text));
});
// A fraction of -1 is the signal to take the bar away.
EM_JS(void, page_hide_progress, (), {
  if (Module.parvelPage) Module.parvelPage.progress(-1, "");
});
EM_JS(void, page_status, (const char* text), {
  if (Module.parvelPage) Module.parvelPage.status(UTF8ToString(text));
});
EM_JS(void, page_persist, (), {
  if (Module.parvelPage) Module.parvelPage.persist();
});
EM_JS(void, page_session_ended, (int ok, const char* summary), {
  if (Module.parvelPage) Module.parvelPage.sessionEnded(!!ok, UTF8ToString(summary));
});
// Shares window.parvelView with page_frames. Whichever runs first creates the object, and each
// writes only its own fields.
EM_JS(void, page_view, (const char* language, const char* state, float x, float y, float z, float fx, float fy, float fz), {
  const v = window.parvelView || (window.parvelView = {});
  v.language = UTF8ToString(language);
  v.state = UTF8ToString(state);
  v.camera = [x, y, z];
  v.forward = [fx, fy, fz];
});
// Writes nine floats, so the caller's array must hold that many. The address is in bytes, and
// shifting it by 2 gives the index into HEAPF32. With no viewport to read, nothing is written and
// the caller's defaults stand.
EM_JS(void, page_viewport, (float* out), {
  const page = Module.parvelPage;
  const v = page && page.viewport ? page.viewport() : null;
  if (!v) return;
  const f = HEAPF32.subarray(out >> 2, (out >> 2) + 9);
  f[0] = v.width; f[1] = v.height; f[2] = v.pixelRatio;
  f[3] = v.insets[0]; f[4] = v.insets[1]; f[5] = v.insets[2]; f[6] = v.insets[3];
  f[7] = v.xr ? v.xr[0] : 0; f[8] = v.xr ? v.xr[1] : 0;
});
EM_JS(void, page_screen, (const char* json), {
  if (Module.parvelPage && Module.parvelPage.screen) Module.parvelPage.screen(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, page_frames, (double drawn, int width, int height, int samples), {
  const v = window.parvelView || (window.parvelView = {});
  v.drawn = drawn;
  v.screen = [width, height];
  v.samples = samples;
  if (Module.parvelPage && Module.parvelPage.frames) Module.parvelPage.frames(drawn);
});
EM_JS(void, page_picture, (const char* name), {
  window.parvelPicture = UTF8ToString(name);
});
// The names must match exactly, so an earlier picture's name left in the window does not count for
// this one.
EM_JS(int, page_picture_taken, (const char* name), {
  return window.parvelPictureTaken === UTF8ToString(name) ? 1 : 0;
});
EM_JS(int, page_xr_running, (), {
  return Module.parvelXr && Module.parvelXr.session ? 1 : 0;
});
// There is one slot, not a queue: taking the frame clears it, and a second call before the next
// frame returns null.
EM_JS(char*, page_take_xr_frame, (), {
  const xr = Module.parvelXr;
  if (!xr || !xr.frame) return 0;
  const text = xr.frame;
  xr.frame = null;
  const bytes = lengthBytesUTF8(text) + 1;
  const out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});
EM_JS(void, page_photo_limits, (int side, double pixels), {
  if (Module.parvelPage && Module.parvelPage.photoLimits) Module.parvelPage.photoLimits(side, pixels);
});
EM_JS(void, page_ask_photo, (const char* wanted), {
  if (Module.parvelPage && Module.parvelPage.askPhoto) Module.parvelPage.askPhoto(UTF8ToString(wanted));
});
// The picked photo's fields as JSON, its pixels copied into memory of the program's own
// ("pixels": the address, freed by the caller).
EM_JS(char*, page_take_photo, (), {
  const p = Module.parvelPage && Module.parvelPage.takePhoto ? Module.parvelPage.takePhoto() : null;
  if (!p) return 0;
  const meta = { name: p.name, width: p.width, height: p.height, exif: p.exif || {}, error: p.error || "", pixels: 0 };
  if (!meta.error && p.pixels && p.pixels.length === p.width * p.height * 4) {
    // Reached only when the byte count fits the stated size, so a 2 by 3 photo must bring 24
    // bytes. HEAPU8 is read after the allocation because growing the memory can replace that view.
    meta.pixels = _malloc(p.pixels.length);
    if (meta.pixels) HEAPU8.set(p.pixels, meta.pixels);
    else meta.error = "out of memory";
  }
  const text = JSON.stringify(meta);
  const bytes = lengthBytesUTF8(text) + 1;
  const out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});
// The touch test runs once and is remembered. The AR answer must be exactly false: while
// parvelXrSupported is still undefined, this returns 0. A browser without navigator.xr counts as
// having no AR.
EM_JS(int, page_photo_first, (), {
  if (Module.parvelTouch === undefined)
    Module.parvelTouch = !!(window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
  const touch = Module.parvelTouch;
  const ar = navigator.xr && navigator.xr.isSessionSupported ? Module.parvelXrSupported : false;
  return touch && ar === false ? 1 : 0;
});
EM_JS(void, page_photo, (const char* json), {
  window.parvelPhoto = JSON.parse(UTF8ToString(json));
});
// The window's animation frames call the loop, except while an AR session runs: then the
// session's frames do (web/xr.js), the only ones in which its layer can be drawn.
EM_JS(void, page_run_frames, (int callback, int loop), {
  let last = 0;
  let done = false;  // the loop is freed once it says so
  const call = (now) => {
    if (done) return false;
    const since = last > 0 ? now - last : 0;
    last = now;
    const fn = typeof getWasmTableEntry === "function" ? getWasmTableEntry(callback) : wasmTable.get(callback);
    done = fn(loop, since) === 0;
    return !done;
  };
  const windowFrame = (now) => {
    if (Module.parvelXr && Module.parvelXr.session) return;
    if (call(now)) requestAnimationFrame(windowFrame);
  };
  Module.parvelFrames = {
    call,
    resumeWindow() {
      // Makes the first frame after a session report 0 ms instead of the whole time the session
      // took.
      last = 0;
      // windowFrame stops asking for frames once it sees a session, so the chain has to be started
      // again here.
      requestAnimationFrame(windowFrame);
    },
  };
  requestAnimationFrame(windowFrame);
});
// clang-format on

PageEvent::Kind KindOf(const std::string& type) {
  using K = PageEvent::Kind;
  // These strings are the contract with the page's script. A type not listed ends up as
  // PointerMove.
  if (type == "down") return K::PointerDown;
  if (type == "up") return K::PointerUp;
  if (type == "cancel") return K::PointerCancel;
  if (type == "fieldfocus") return K::FieldFocus;
  if (type == "fieldtext") return K::FieldText;
  if (type == "fieldblur") return K::FieldBlur;
  if (type == "activate") return K::Activate;
  if (type == "wheel") return K::Wheel;
  if (type == "keydown") return K::KeyDown;
  if (type == "keyup") return K::KeyUp;
  if (type == "blur") return K::Blur;
  return K::PointerMove;
}

using Loop = std::function<bool(double)>;

// Runs one step of the loop and owns its end. An exception is caught here, before it could pass
// into the browser's callback, and leaves more false, so a failing loop ends like a finished one.
int OnAnimationFrame(Loop* loop, double since) {
  bool more = false;
  try {
    more = (*loop)(since);
  } catch (const std::exception& e) {
    LogLine(std::string("The frame loop stopped: ") + e.what());
    page_status(("The app stopped: " + std::string(e.what())).c_str());
  }
  // After this the pointer is dead; the 0 returned below makes the page set done and never call
  // with it again.
  if (!more) delete loop;
  return more ? 1 : 0;
}

}  // namespace

std::string QueryParameter(const std::string& name) {
  return Take(page_query_parameter(name.c_str()));
}

std::vector<std::string> BrowserLanguages() {
  const std::string list = Take(page_languages());
  std::vector<std::string> out;
  // For "de-DE,en" the first comma is at 5, giving "de-DE"; the next search finds none, so the end
  // is the size, 8, giving "en", and start 9 ends the loop. Empty pieces are skipped.
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(',', start), list.size());
    if (end > start) out.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

void ShowProgress(double fraction, const std::string& text) {
  page_progress(fraction, text.c_str());
}
void HideProgress() {
  page_hide_progress();
}
void ShowStatus(const std::string& text) {
  page_status(text.c_str());
}

std::vector<PageEvent> TakePageEvents() {
  std::vector<PageEvent> events;
  const std::string text = Take(page_take_events());
  if (text.empty()) return events;
  // Parsing with exceptions off yields a discarded value for malformed text, which is not an
  // array, so the batch is dropped.
  const auto list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) return events;
  for (const auto& j : list) {
    if (!j.is_object()) continue;
    PageEvent e;
    e.kind = KindOf(j.value("type", ""));
    e.pointer = j.value("pointer", 0);
    e.mouse = j.value("mouse", false);
    e.button = j.value("button", 0);
    e.position = Vec2(j.value("x", 0.f), j.value("y", 0.f));
    e.wheel = j.value("wheel", 0.f);
    e.shift = j.value("shift", false);
    e.key = j.value("key", "");
    e.text = j.value("text", "");
    // Ids pass as decimal text: a JSON number loses what lies beyond 2^53.
    const std::string target = j.value("target", "");
    // 0 stands for no target.
    e.target = target.empty() ? 0 : std::strtoull(target.c_str(), nullptr, 10);
    events.push_back(std::move(e));
  }
  return events;
}

void RunAnimationFrames(std::function<bool(double)> frame) {
  // On the heap because this function returns before the first frame runs; OnAnimationFrame
  // deletes it.
  auto* loop = new Loop(std::move(frame));
  int (*callback)(Loop*, double) = &OnAnimationFrame;
  // Pointers are 32 bits wide in wasm32, so both fit an int. The function's value is its index in
  // the wasm table, which the page looks up to call it.
  page_run_frames(static_cast<int>(reinterpret_cast<intptr_t>(callback)),
                  static_cast<int>(reinterpret_cast<intptr_t>(loop)));
}

PageViewport ReadViewport() {
  // These values remain when the page reports no viewport: no size, no insets and a pixel ratio of
  // 1.
  float f[9] = {0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
  page_viewport(f);
  PageViewport v;
  v.width = f[0];
  v.height = f[1];
  // A ratio of 0 or less, or NaN, becomes 1, so the result is always above 0.
  v.pixelRatio = f[2] > 0.f ? f[2] : 1.f;
  v.insetTop = f[3];
  v.insetRight = f[4];
  v.insetBottom = f[5];
  v.insetLeft = f[6];
  v.xrWidth = static_cast<int>(f[7]);
  v.xrHeight = static_cast<int>(f[8]);
  return v;
}

void ReportScreen(const std::string& json) {
  page_screen(json.c_str());
}

void ReportFrames(long long drawn, int width, int height, int samples) {
  // A double arrives as a plain JavaScript number and is exact for counts up to 2^53.
  page_frames(static_cast<double>(drawn), width, height, samples);
}

void ReportPicture(const std::string& name) {
  page_picture(name.c_str());
}

bool PictureTakenFromCanvas(const std::string& name) {
  return page_picture_taken(name.c_str()) != 0;
}

bool XrSessionRunning() {
  return page_xr_running() != 0;
}

std::string TakeXrFrame() {
  return Take(page_take_xr_frame());
}

void PersistStorage() {
  page_persist();
}

void ReportView(const std::string& language, const std::string& state, const Vec3& cameraPosition,
                const Vec3& cameraForward) {
  page_view(language.c_str(), state.c_str(), cameraPosition.x, cameraPosition.y, cameraPosition.z,
            cameraForward.x, cameraForward.y, cameraForward.z);
}

void SetPhotoLimits(int maxLongSide, long long maxPixels) {
  page_photo_limits(maxLongSide, static_cast<double>(maxPixels));
}

void AskForPhoto(const std::string& wanted) {
  page_ask_photo(wanted.c_str());
}

// Collects the page's photo and rebuilds it from JSON plus a raw pixel buffer that this function
// must free. No photo gives nullopt, while a photo that failed comes back with error set, so the
// caller can tell the two apart.
std::optional<PickedPhoto> TakePickedPhoto() {
  const std::string text = Take(page_take_photo());
  if (text.empty()) return std::nullopt;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  PickedPhoto p;
  if (!j.is_object()) {
    p.error = "the page's photo could not be read";
    return p;
  }
  // Missing, non-numeric and non-finite fields all read as absent. JSON.stringify writes NaN as
  // null, so that case ends here too.
  const auto number = [](const nlohmann::json& o, const char* key) -> std::optional<double> {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
  };
  // The file's name is the user's: kept short, never a path.
  p.name = j.value("name", "");
  if (p.name.size() > 200) p.name.resize(200);
  if (p.name.empty()) p.name = "photo";
  p.error = j.value("error", "");
  // The buffer's address passes as a JSON number; a double holds any 32-bit address exactly.
  const double pixels = number(j, "pixels").value_or(0.0);
  auto* data = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(pixels));
  const double w = number(j, "width").value_or(0.0), h = number(j, "height").value_or(0.0);
  // The size is checked as doubles, before the casts, so a huge width or height cannot overflow an
  // int. The limit applies to the product, not to either side.
  if (data && p.error.empty() && w >= 1 && h >= 1 && w * h <= static_cast<double>(kMaxPhotoPixels)) {
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
  } else if (p.error.empty()) {
    // An error the page already gave is kept; this one is only for a photo without a reason of its
    // own.
    p.error = "the photo has no pixels";
  }
  // Runs after either branch, since a rejected photo may still have brought a buffer. The pixels
  // were copied above, and freeing null does nothing.
  std::free(data);
  // The page read these from the file; only what lies in range is taken.
  if (const auto e = j.find("exif"); e != j.end() && e->is_object()) {
    // A value out of range is skipped and the field keeps its default; the photo itself is still
    // returned.
    if (const auto f = number(*e, "focal35"); f && *f >= 8 && *f <= 600)
      p.exif.focal35 = static_cast<float>(*f);
    const auto lat = number(*e, "latitude"), lon = number(*e, "longitude");
    // Latitude and longitude are taken together or not at all, as half a position is of no use.
    if (lat && lon && std::abs(*lat) <= 90 && std::abs(*lon) <= 180) {
      p.exif.latitude = *lat;
      p.exif.longitude = *lon;
    }
    // 360 is accepted and folded to 0, so the stored direction lies from 0 up to but not including
    // 360.
    if (const auto d = number(*e, "imageDirection"); d && *d >= 0 && *d <= 360)
      p.exif.imageDirection = static_cast<float>(std::fmod(*d, 360.0));
  }
  return p;
}

bool PhotoIsTheWayIn() {
  return page_photo_first() != 0;
}

void ReportPhoto(const std::string& json) {
  page_photo(json.c_str());
}

void ReportSessionEnded(bool ok, const std::string& summary) {
  page_session_ended(ok ? 1 : 0, summary.c_str());
}

}  // namespace platform::web
