#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/net/http_client.h"

extern char** environ;

namespace platform {

namespace {

std::filesystem::path FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string list = path;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::filesystem::path candidate = std::filesystem::path(list.substr(start, end - start)) / program;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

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
  std::filesystem::path opener = FindOnPath("xdg-open");
  if (opener.empty()) {
    LogLine("OpenURL (no xdg-open): " + url);
    return false;
  }
  std::vector<char*> argv{const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    LogLine("OpenURL failed to start xdg-open: " + url);
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  LogLine(std::string(ok ? "OpenURL: " : "OpenURL failed: ") + url);
  return ok;
}

}  // namespace platform
