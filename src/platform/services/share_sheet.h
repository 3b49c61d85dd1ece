#pragma once
// The system share sheet: hands a file to the user's choice of app (the file alone: no title,
// no message, no type), or a link. A phone build binds its own.
#include <filesystem>
#include <string>

namespace platform {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void ShareFile(const std::filesystem::path& file) = 0;
  // An https: or http: address; false where this system has no way to share one.
  virtual bool ShareLink(const std::string& url) {
    (void)url;
    return false;
  }
};

}  // namespace platform
