#include "platform/web/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace platform::web {

namespace {

// A string the page's script made, handed over in memory it allocated; freed here.
std::string Take(char* text) {
  if (!text) return {};
  std::string out(text);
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
EM_JS(char*, page_languages, (), {
  const list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || "en"];
  const text = list.join(",");
  const bytes = lengthBytesUTF8(text) + 1;
  const out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});
EM_JS(char*, page_take_events, (), {
  const page = Module.parvelPage;
  if (!page || !page.events.length) return 0;
  const text = JSON.stringify(page.events.splice(0, page.events.length));
  const bytes = lengthBytesUTF8(text) + 1;
  const out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});
EM_JS(void, page_progress, (double fraction, const char* text), {
  if (Module.parvelPage) Module.parvelPage.progress(fraction, UTF8ToString(text));
});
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
EM_JS(void, page_view, (const char* language, const char* state, float x, float y, float z), {
  window.parvelView = { language: UTF8ToString(language), state: UTF8ToString(state), camera: [x, y, z] };
});
// clang-format on

PageEvent::Kind KindOf(const std::string& type) {
  using K = PageEvent::Kind;
  if (type == "down") return K::PointerDown;
  if (type == "up") return K::PointerUp;
  if (type == "wheel") return K::Wheel;
  if (type == "keydown") return K::KeyDown;
  if (type == "keyup") return K::KeyUp;
  if (type == "blur") return K::Blur;
  return K::PointerMove;
}

EM_BOOL OnAnimationFrame(double now, void* data) {
  auto* loop = static_cast<std::pair<std::function<bool(double)>, double>*>(data);
  const double since = loop->second > 0 ? now - loop->second : 0.0;
  loop->second = now;
  bool more = false;
  try {
    more = loop->first(since);
  } catch (const std::exception& e) {
    LogLine(std::string("The frame loop stopped: ") + e.what());
    page_status(("The app stopped: " + std::string(e.what())).c_str());
  }
  if (!more) delete loop;
  return more ? EM_TRUE : EM_FALSE;
}

}  // namespace

std::string QueryParameter(const std::string& name) {
  return Take(page_query_parameter(name.c_str()));
}

std::vector<std::string> BrowserLanguages() {
  const std::string list = Take(page_languages());
  std::vector<std::string> out;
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
  const auto list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) return events;
  for (const auto& j : list) {
    if (!j.is_object()) continue;
    PageEvent e;
    e.kind = KindOf(j.value("type", ""));
    e.button = j.value("button", 0);
    e.position = Vec2(j.value("x", 0.f), j.value("y", 0.f));
    e.wheel = j.value("wheel", 0.f);
    e.shift = j.value("shift", false);
    e.key = j.value("key", "");
    e.text = j.value("text", "");
    events.push_back(std::move(e));
  }
  return events;
}

void RunAnimationFrames(std::function<bool(double)> frame) {
  auto* loop = new std::pair<std::function<bool(double)>, double>(std::move(frame), 0.0);
  emscripten_request_animation_frame_loop(&OnAnimationFrame, loop);
}

void PersistStorage() {
  page_persist();
}

void ReportView(const std::string& language, const std::string& state, const Vec3& cameraPosition) {
  page_view(language.c_str(), state.c_str(), cameraPosition.x, cameraPosition.y, cameraPosition.z);
}

void ReportSessionEnded(bool ok, const std::string& summary) {
  page_session_ended(ok ? 1 : 0, summary.c_str());
}

}  // namespace platform::web
