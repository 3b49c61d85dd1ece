/*
 * Two openers behind one interface: one hands the link to OpenUrl, the other keeps it in memory
 * and appends it to a file.
 */
#include "platform/net/url_opener.h"

#include <fstream>
#include <system_error>

#include "platform/log/log.h"
#include "platform/net/http_client.h"

namespace platform {

bool SystemUrlOpener::Open(const std::string& url) {
  return OpenUrl(url);
}

RecordedUrlOpener::RecordedUrlOpener(std::filesystem::path file) : file_(std::move(file)) {}

bool RecordedUrlOpener::Open(const std::string& url) {
  if (url.empty() || url.find_first_of("\r\n") != std::string::npos) {
    LogLine("OpenURL refused, not a URL: " + url);
    return false;
  }
  opened_.push_back(url);
  std::error_code ec;
  // The error is dropped here: without the directory the stream fails, and the check after the
  // write logs that.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << url << '\n';
  if (!out) LogLine("OpenURL: the link could not be recorded in " + file_.string());
  LogLine("OpenURL (recorded): " + url);
  return true;
}

}  // namespace platform
