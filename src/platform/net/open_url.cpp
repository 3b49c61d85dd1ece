#include <filesystem>
#include <string>

#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/services/desktop_opener.h"

namespace platform {

namespace {

bool HasScheme(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool OpenUrl(const std::string& url) {
  // Only a URL with a scheme reaches the opener: nothing that it could take for an option or a file.
  if (!HasScheme(url) || url.find_first_of("\r\n") != std::string::npos) {
    LogLine("OpenURL refused, not a URL: " + url);
    return false;
  }
  const std::filesystem::path opener = FindDesktopOpener();
  if (opener.empty()) {
    LogLine("OpenURL (no xdg-open): " + url);
    return false;
  }
  const int pid = SpawnWithArgument(opener, url);
  if (pid < 0) {
    LogLine("OpenURL failed to start xdg-open: " + url);
    return false;
  }
  const bool ok = WaitForChild(pid);
  LogLine(std::string(ok ? "OpenURL: " : "OpenURL failed: ") + url);
  return ok;
}

}  // namespace platform
