#pragma once
// Sharing on a desktop: the file goes to the desktop's opener (xdg-open) as its one argument.
// The frame loop does not wait for the opener; ended openers are collected on the next share
// and at the end.
#include <filesystem>
#include <vector>

#include "platform/services/share_sheet.h"

namespace platform {

class DesktopShareSheet : public ShareSheet {
 public:
  // The opener program; by default the one found on PATH (none: shares are only logged).
  explicit DesktopShareSheet(std::filesystem::path opener);
  DesktopShareSheet();
  ~DesktopShareSheet() override;
  DesktopShareSheet(const DesktopShareSheet&) = delete;
  DesktopShareSheet& operator=(const DesktopShareSheet&) = delete;

  void ShareFile(const std::filesystem::path& file) override;

 private:
  void Reap();
  std::filesystem::path opener_;
  std::vector<int> running_;
};

}  // namespace platform
