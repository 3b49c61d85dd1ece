#include "platform/services/desktop_share_sheet.h"

#include <algorithm>
#include <system_error>

#include "platform/log/log.h"
#include "platform/services/desktop_opener.h"

namespace platform {

namespace fs = std::filesystem;

DesktopShareSheet::DesktopShareSheet(fs::path opener) : opener_(std::move(opener)) {}

DesktopShareSheet::DesktopShareSheet() : DesktopShareSheet(FindDesktopOpener()) {}

DesktopShareSheet::~DesktopShareSheet() {
  // An opener still running is left to itself; the system collects it when we end.
  Reap();
}

void DesktopShareSheet::Reap() {
  running_.erase(std::remove_if(running_.begin(), running_.end(), [](int pid) { return ReapIfEnded(pid); }),
                 running_.end());
}

void DesktopShareSheet::ShareFile(const fs::path& file) {
  Reap();
  std::error_code ec;
  // Absolute, so that the opener can never take the name for an option.
  const fs::path path = fs::absolute(file, ec);
  if (ec || !fs::is_regular_file(path, ec)) {
    LogLine("Share: no such file: " + file.string());
    return;
  }
  if (opener_.empty()) {
    LogLine("Share (no xdg-open): " + path.string());
    return;
  }
  const int pid = SpawnWithArgument(opener_, path.string());
  if (pid < 0) {
    LogLine("Share: cannot start " + opener_.string() + " for " + path.string());
    return;
  }
  running_.push_back(pid);
  LogLine("Share: " + path.string());
}

}  // namespace platform
