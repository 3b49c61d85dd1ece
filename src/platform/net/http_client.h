#pragma once
// HTTP GET on libcurl without blocking the frame loop: a request is started at once and advanced
// whenever it is polled; a step-wise task awaits it with `co_await WaitFor(*request)`.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct HttpSettings {
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{30000};
  // A CA bundle trusted in place of the system's trust store (tests); the system's otherwise.
  // Peers are always verified: trusted chain and matching host name.
  std::optional<std::filesystem::path> caBundle;
  // A longer answer ends the transfer as a network error (nothing is kept of it).
  size_t maxBodyBytes = size_t{64} << 20;
};

class HttpClient;

class WebRequest {
 public:
  virtual ~WebRequest() = default;
  // Advances the transfer; true once it has ended, well or not.
  virtual bool IsDone() const = 0;
  virtual bool isNetworkError() const = 0;  // no answer: refused, time-out, TLS failure, cut off
  virtual bool isHttpError() const = 0;     // an answer with status 400 or above
  virtual long responseCode() const = 0;
  virtual const std::string& error() const = 0;  // empty when none
  virtual const std::string& text() const = 0;   // the body (empty for a download to a file)
  virtual const std::string& url() const = 0;
};

class HttpClient {
 public:
  explicit HttpClient(HttpSettings settings = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const HttpSettings& settings() const { return settings_; }
  std::shared_ptr<WebRequest> Get(const std::string& url);
  // Writes the body to `file` (the caller picks a temporary name and renames it when complete).
  // On any failure (network or HTTP error) the file is removed, so it never holds a partial body.
  // maxBytes, when not 0, caps this answer in place of the settings' maxBodyBytes.
  std::shared_ptr<WebRequest> GetToFile(const std::string& url, const std::filesystem::path& file,
                                        size_t maxBytes = 0);
  // Advances every transfer without waiting.
  void Poll();
  // Blocks until the request is done (tools and tests).
  void Wait(const WebRequest& request);

 private:
  struct Impl;
  HttpSettings settings_;
  std::unique_ptr<Impl> impl_;
};

// Percent-escapes a string for a URL query or a mailto: link (RFC 3986 unreserved kept).
std::string EscapeUrl(const std::string& text);
// The same in the form style: a blank becomes "+".
std::string EscapeUrlForm(const std::string& text);
// Opens a URL with the system (xdg-open where present), or records it in the log.
bool OpenUrl(const std::string& url);

}  // namespace platform
