/*
 * Records shares instead of showing them. ShareFile adds one entry per call, whether or not a copy
 * could be kept, while ShareLink only stores and logs the address.
 */
#include "platform/services/recorded_share_sheet.h"

#include <string>
#include <system_error>

#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace platform {

namespace fs = std::filesystem;

RecordedShareSheet::RecordedShareSheet(fs::path copies) : copies_(std::move(copies)) {
  // Copies a killed run was writing.
  RemoveStaleTemporaries(copies_);
}

void RecordedShareSheet::ShareFile(const fs::path& file) {
  Share share{file, {}};
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    LogLine("Share: no such file: " + file.string());
    shares_.push_back(share);
    return;
  }
  // Failed shares count too, so the number matches the entry's place in the list: after one
  // missing file, the next copy of a.png is "2-a.png".
  const fs::path copy = copies_ / (std::to_string(shares_.size() + 1) + "-" + file.filename().string());
  fs::create_directories(copies_, ec);
  try {
    // Turns a folder error into a FileError, so that both failures reach the handler below and
    // leave the copy path empty.
    if (ec) throw FileError(ec.message());
    WriteFileAtomically(copy, ReadFileBytes(file));
    share.copy = copy;
  } catch (const FileError& e) {
    LogLine("Share: cannot keep a copy of " + file.string() + ": " + e.what());
  }
  shares_.push_back(share);
  LogLine("Share: " + file.string());
}

bool RecordedShareSheet::ShareLink(const std::string& url) {
  links_.push_back(url);
  LogLine("Share link: " + url);
  return true;
}

}  // namespace platform
