#pragma once
// Sharing from the page: the picture opens over the app, with the browser's own share where it
// has one and a download otherwise.
#include <filesystem>

#include "platform/services/share_sheet.h"

namespace platform::web {

class PageShareSheet : public ShareSheet {
 public:
  void ShareFile(const std::filesystem::path& file) override;
};

}  // namespace platform::web
