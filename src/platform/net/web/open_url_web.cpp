// Opening a URL from the page: a web address in a new tab, a mailto: link with the mail program.
// Nothing else is opened: a javascript: or data: address would run in the page.
#include <emscripten.h>

#include <string>

#include "platform/log/log.h"
#include "platform/net/http_client.h"

namespace platform {

namespace {
// clang-format off
EM_JS(int, page_open_url, (const char* url), {
  const text = UTF8ToString(url);
  if (Module.parvelPage && Module.parvelPage.openUrl) return Module.parvelPage.openUrl(text) ? 1 : 0;
  return window.open(text, "_blank", "noopener") ? 1 : 0;
});
// clang-format on

bool Opens(const std::string& url) {
  std::string scheme;
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  for (size_t i = 0; i < colon; ++i)
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}
}  // namespace

bool OpenUrl(const std::string& url) {
  if (!Opens(url) || url.find_first_of("\r\n") != std::string::npos) {
    LogLine("OpenURL refused, not a web or mail address: " + url);
    return false;
  }
  const bool ok = page_open_url(url.c_str()) != 0;
  LogLine(std::string(ok ? "OpenURL: " : "OpenURL failed: ") + url);
  return ok;
}

}  // namespace platform
