#pragma once
// The page the browser build runs in: its address and language, its loading bar, what the
// user did with mouse and keys since the last frame, the browser's animation frames, and the
// data folder kept in IndexedDB. The page's script (web/page.js) holds the other side.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform::web {

// A query parameter of the page's address ("?scenario=typical_run"); empty when absent.
std::string QueryParameter(const std::string& name);
// The browser's preferred languages, most wanted first ("de-DE", "en").
std::vector<std::string> BrowserLanguages();

// The loading bar: a fraction done and what is being done; HideProgress takes it away.
void ShowProgress(double fraction, const std::string& text);
void HideProgress();
// A line in the page's status area (errors, the end of a played scenario).
void ShowStatus(const std::string& text);

// What the user did on the canvas, in the screen's pixels (origin lower left).
struct PageEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Blur };
  Kind kind = Kind::PointerMove;
  int button = 0;  // 0 left, 2 right
  Vec2 position{0.f};
  float wheel = 0.f;  // lines or pixels scrolled, positive towards the user
  bool shift = false;
  std::string key;   // KeyboardEvent.code ("KeyW", "ArrowLeft")
  std::string text;  // the character the key types ("w", "@", "\n" for Enter); empty for none
};
std::vector<PageEvent> TakePageEvents();

// Calls frame(milliseconds since the previous call) at every animation frame of the page for as
// long as it returns true. Returns at once; the browser calls back.
void RunAnimationFrames(std::function<bool(double)> frame);

// The page's AR session (web/xr.js, started by its "Start AR" button): whether one runs, and
// the latest frame it saw as JSON (empty when there is none new). While it runs, its frames call
// the RunAnimationFrames callback in place of the window's.
bool XrSessionRunning();
std::string TakeXrFrame();

// Copies the data folder to IndexedDB now (the page also does so every few seconds and when
// it is hidden).
void PersistStorage();
// What the page may show or a test read (window.parvelView): the app's language and state and
// where the AR camera is.
void ReportView(const std::string& language, const std::string& state, const Vec3& cameraPosition);
// Tells the page (and whoever drives it) that a played scenario has ended, with its summary.
void ReportSessionEnded(bool ok, const std::string& summary);

}  // namespace platform::web
