#pragma once
// The system share sheet: hands a file to the user's choice of app (the file alone: no title,
// no message, no type). A phone build binds its own.
#include <filesystem>

namespace platform {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void ShareFile(const std::filesystem::path& file) = 0;
};

}  // namespace platform
