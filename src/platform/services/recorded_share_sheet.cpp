#include "platform/services/recorded_share_sheet.h"

#include <string>
#include <system_error>

#include "platform/log/log.h"

namespace platform {

namespace fs = std::filesystem;

RecordedShareSheet::RecordedShareSheet(fs::path copies) : copies_(std::move(copies)) {}

void RecordedShareSheet::ShareFile(const fs::path& file) {
  Share share{file, {}};
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    LogLine("Share: no such file: " + file.string());
    shares_.push_back(share);
    return;
  }
  const fs::path copy = copies_ / (std::to_string(shares_.size() + 1) + "-" + file.filename().string());
  fs::create_directories(copies_, ec);
  if (!ec) fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
  if (ec)
    LogLine("Share: cannot keep a copy of " + file.string() + ": " + ec.message());
  else
    share.copy = copy;
  shares_.push_back(share);
  LogLine("Share: " + file.string());
}

}  // namespace platform
