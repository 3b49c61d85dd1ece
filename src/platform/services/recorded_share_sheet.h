#pragma once
// Sharing in a headless run: each share is logged and recorded, and a copy of the file as it
// was when shared is kept (the app overwrites its screenshot file with the next one).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/share_sheet.h"

namespace platform {

class RecordedShareSheet : public ShareSheet {
 public:
  struct Share {
    std::filesystem::path file;  // what the app handed over
    std::filesystem::path copy;  // the kept copy; empty when the file could not be copied
  };

  // Copies go to `copies` as "1-<name>", "2-<name>", ...
  explicit RecordedShareSheet(std::filesystem::path copies);

  void ShareFile(const std::filesystem::path& file) override;
  bool ShareLink(const std::string& url) override;
  const std::vector<std::string>& links() const { return links_; }
  const std::vector<Share>& shares() const { return shares_; }
  const std::filesystem::path& copies() const { return copies_; }

 private:
  std::filesystem::path copies_;
  std::vector<Share> shares_;
  std::vector<std::string> links_;
};

}  // namespace platform
