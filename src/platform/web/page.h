#pragma once
// The page the browser build runs in: its address and language, its loading bar, what the
// user did with mouse and keys since the last frame, the browser's animation frames, and the
// data folder kept in IndexedDB. The page's script (web/page.js) holds the other side.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/photo/photo.h"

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

// What the user did on the page, at shares of the screen's width and height (origin lower left).
struct PageEvent {
  enum class Kind {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    Wheel,
    KeyDown,
    KeyUp,
    Blur,
    // A real text field of the page over a field of the app: it took the focus, its text changed
    // (the whole text), or it gave the focus up.
    FieldFocus,
    FieldText,
    FieldBlur,
    // A control of the page's reachable layer was activated (Enter, a screen reader).
    Activate,
  };
  Kind kind = Kind::PointerMove;
  int pointer = 0;     // the browser's pointerId: one finger each
  bool mouse = false;  // a mouse pointer (buttons, wheel) rather than a finger or a pen
  int button = 0;      // 0 left, 2 right
  Vec2 position{0.f};
  float wheel = 0.f;  // lines or pixels scrolled, positive towards the user
  bool shift = false;
  std::string key;      // KeyboardEvent.code ("KeyW", "ArrowLeft")
  std::string text;     // the character the key types ("w", "@", "\n" for Enter); a field's text
  uint64_t target = 0;  // the app's control (field, activated control) it is about
};
std::vector<PageEvent> TakePageEvents();

// Where the app is shown: the canvas's size in CSS pixels, the device's pixels per CSS pixel,
// the safe area's insets in CSS pixels, and while an AR session runs, the size of its layer.
struct PageViewport {
  float width = 0.f, height = 0.f;
  float pixelRatio = 1.f;
  float insetTop = 0.f, insetRight = 0.f, insetBottom = 0.f, insetLeft = 0.f;
  int xrWidth = 0, xrHeight = 0;
  bool operator==(const PageViewport&) const = default;
};
PageViewport ReadViewport();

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
// where the AR camera is and where it looks.
void ReportView(const std::string& language, const std::string& state, const Vec3& cameraPosition,
                const Vec3& cameraForward);
// What the screen shows to be read and tapped (JSON: title, controls with their pixels), for the
// page's reachable layer and its real text fields; sent when it changed.
void ReportScreen(const std::string& json);
// The frames drawn since the start and the screen's size in pixels (window.parvelView).
void ReportFrames(long long drawn, int width, int height, int samples);
// A played scenario's picture is on the canvas: whoever drives the page may take it from the
// screen (?canvasPictures=1); PictureTakenFromCanvas says when it has, and the run goes on.
void ReportPicture(const std::string& name);
bool PictureTakenFromCanvas(const std::string& name);
// The page's photo picker (web/page.js: a file input of the camera or the files, the photo
// decoded by the browser, upright, shrunk to the drawn size). The page opens it from the tap on
// a control that asks for a photo; AskForPhoto is the app's wish when no tap opened it (the
// page then offers a button of its own, a tap being the only way a browser opens a picker).
// `wanted` names the file a played scenario expects (for whoever drives the page).
void SetPhotoLimits(int maxLongSide, long long maxPixels);
void AskForPhoto(const std::string& wanted = {});
struct PickedPhoto {
  std::string name;  // the file's name as the browser gives it
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // upright, width * height * 4
  PhotoExif exif;             // the fields the page read from the file; orientation 1 (upright)
  std::string error;          // the browser could not read it (the pixels are empty then)
};
// The photo picked since the last call, if any.
std::optional<PickedPhoto> TakePickedPhoto();
// A phone's browser that offers no immersive AR (a touch screen without WebXR's immersive-ar):
// a photo is the way in there.
bool PhotoIsTheWayIn();
// The photo the app opened (window.parvelPhoto), for whoever drives the page.
void ReportPhoto(const std::string& json);

// Tells the page (and whoever drives it) that a played scenario has ended, with its summary.
void ReportSessionEnded(bool ok, const std::string& summary);

}  // namespace platform::web
