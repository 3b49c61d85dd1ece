/*
 * Looks up xdg-open on PATH, starts a program directly with one argument, and collects the child
 * afterwards. Each started pid has to reach WaitForChild or ReapIfEnded, or it stays a zombie
 * while this process lives.
 */
#include "platform/services/desktop_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace platform {

std::filesystem::path FindDesktopOpener() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  const std::string list = path;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::filesystem::path candidate =
        std::filesystem::path(list.substr(start, end - start)) / "xdg-open";
    // An empty entry, as in the middle of "/a::/b", has end == start and is skipped; it would
    // otherwise name a file in the current directory.
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

int SpawnWithArgument(const std::filesystem::path& program, const std::string& argument) {
  std::string programText = program.string();
  std::string argumentText = argument;
  std::vector<char*> argv{programText.data(), argumentText.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, programText.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

bool WaitForChild(int pid) {
  int status = 0;
  pid_t r = 0;
  do {
    r = ::waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  return r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ReapIfEnded(int pid) {
  int status = 0;
  const pid_t r = ::waitpid(pid, &status, WNOHANG);
  // 0 means still running. An error, such as no such child, also counts as ended, so a caller
  // polling the pid can drop it.
  return r == pid || r < 0;
}

}  // namespace platform
