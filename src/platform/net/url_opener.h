#pragma once
// Opening a link with the system (a web page in the browser, a "mailto:" link in the mail
// program). The app opens links through this service, so that a headless run records them rather
// than starting the desktop's programs.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the system took the link (a mail program opened); false, and logged, otherwise.
  virtual bool Open(const std::string& url) = 0;
};

// The system's opener: OpenUrl (the desktop's opener, or the page's in a browser).
class SystemUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

// A headless run's opener: each link is logged and appended as one line to `file`, and taken.
// A link with a line break is refused, as the system's opener refuses it.
class RecordedUrlOpener final : public UrlOpener {
 public:
  explicit RecordedUrlOpener(std::filesystem::path file);
  bool Open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::vector<std::string> opened_;
};

}  // namespace platform
