/*
 * Runs HTTP downloads through one libcurl multi handle without a thread of its own. Start sets up
 * a Transfer and adds it to the multi; the data then moves only while Poll runs, which Start,
 * IsDone, HttpClient::Poll and Wait all call. Poll also collects ended transfers and lets Finish
 * turn the libcurl result into the state the caller reads. Failures are reported through the
 * request, with its error text and flags, rather than thrown.
 */
#include "platform/net/http_client.h"

#include "platform/storage/files.h"

#include <curl/curl.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/log/log.h"

namespace platform {

namespace {

// libcurl wants one global initialisation before any handle; once per process is enough.
void EnsureCurlInitialized() {
  // A static local runs its initialiser once, even with several threads; if it throws, the next
  // call tries again.
  static const bool initialized = [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw std::runtime_error("libcurl initialisation failed");
    return true;
  }();
  (void)initialized;
}

}  // namespace

namespace {

class Multi;

// One request, shared by the caller and, while it runs, by Multi::active. libcurl keeps raw
// pointers to the object and its error buffer, so it must stay alive and in place until its handle
// has left the multi.
class Transfer final : public WebRequest {
 public:
  Transfer(Multi* owner, std::string url) : owner_(owner), url_(std::move(url)) {}
  ~Transfer() override {
    CloseFile();
    if (easy_) curl_easy_cleanup(easy_);
  }

  bool IsDone() const override;
  bool isNetworkError() const override { return networkError_; }
  bool isHttpError() const override { return httpError_; }
  long responseCode() const override { return responseCode_; }
  const std::string& error() const override { return error_; }
  const std::string& text() const override { return body_; }
  const std::string& url() const override { return url_; }

  // libcurl calls this for each piece of the body. Returning fewer bytes than were given makes it
  // end the transfer with an error, and the flag set beforehand tells Finish the real reason.
  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t bytes = size * count;
    // Compares with the room left, so neither a sum can overflow nor the difference drop below
    // zero: with a limit of 100 and 90 received, 10 more bytes fit and 11 do not.
    if (bytes > t->maxBytes_ - std::min(t->maxBytes_, t->received_)) {
      t->tooLarge_ = true;
      return 0;  // aborts the transfer
    }
    t->received_ += bytes;
    if (t->file_) {
      if (std::fwrite(data, 1, bytes, t->file_) != bytes) {
        t->writeFailed_ = true;
        return 0;
      }
      if (std::fflush(t->file_) == 0) KillPoint("download:" + t->file_path_.filename().string() + ":partial");
    } else {
      t->body_.append(data, bytes);
    }
    return bytes;
  }

  // Ends the transfer with the outcome libcurl reported.
  void Finish(CURLcode code) {
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &responseCode_);
    // Closing comes before the checks below because it writes out the last buffered bytes and may
    // itself set writeFailed_.
    CloseFile();
    if (code != CURLE_OK) {
      networkError_ = true;
      if (tooLarge_) {
        error_ = "The answer of " + url_ + " is larger than " + std::to_string(maxBytes_) + " bytes";
      } else if (writeFailed_) {
        error_ = "Cannot write " + file_path_.string();
      } else {
        error_ = curl_easy_strerror(code);
        if (errorBuffer_[0] != '\0') error_ += std::string(": ") + errorBuffer_;
      }
    } else if (responseCode_ >= 400) {
      // The server did answer, so this is not a network error; text() still holds the body if it
      // went to memory.
      httpError_ = true;
      error_ = "HTTP/1.1 " + std::to_string(responseCode_) + " error";
    } else if (writeFailed_) {
      // The last bytes failed to reach the disk when the file was closed.
      networkError_ = true;
      error_ = "Cannot write " + file_path_.string();
    }
    // On an HTTP error the file holds the error page, so it is removed just like a partial
    // download.
    if (!error_.empty() && toFile_) RemoveFile();
    done_ = true;
  }

  void FailNow(std::string why) {
    CloseFile();
    networkError_ = true;
    error_ = std::move(why);
    if (toFile_) RemoveFile();
    done_ = true;
  }

  void CloseFile() {
    if (file_) {
      if (std::fclose(file_) != 0 && !networkError_) writeFailed_ = true;
      file_ = nullptr;
    }
  }
  void RemoveFile() {
    std::error_code ec;
    std::filesystem::remove(file_path_, ec);
  }

  // Null once the transfer has left the multi, so a request that outlives its client no longer
  // polls it.
  Multi* owner_;
  std::string url_;
  CURL* easy_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::FILE* file_ = nullptr;
  std::filesystem::path file_path_;
  bool toFile_ = false;
  bool writeFailed_ = false;
  bool tooLarge_ = false;
  size_t maxBytes_ = 0;
  size_t received_ = 0;
  bool done_ = false;
  bool networkError_ = false;
  bool httpError_ = false;
  long responseCode_ = 0;
  std::string error_;
  std::string body_;
};

class Multi {
 public:
  explicit Multi(const HttpSettings& s) : settings(s) {
    EnsureCurlInitialized();
    multi = curl_multi_init();
    if (!multi) throw std::runtime_error("libcurl: cannot make a multi handle");
  }
  // Ends what is still running, so callers that kept a request see it done with an error. Each
  // handle leaves the multi before the multi is cleaned up.
  ~Multi() {
    for (auto& t : active) {
      curl_multi_remove_handle(multi, t->easy_);
      t->owner_ = nullptr;
      t->FailNow("Request aborted");
    }
    curl_multi_cleanup(multi);
  }

  std::shared_ptr<WebRequest> Start(const std::string& url, const std::filesystem::path* file,
                                    size_t maxBytes) {
    // From here on the caller gets a request back in each case. One that fails during setup is
    // already done and never enters active.
    auto t = std::make_shared<Transfer>(this, url);
    t->maxBytes_ = maxBytes > 0 ? maxBytes : settings.maxBodyBytes;
    if (file) {
      t->toFile_ = true;
      t->file_path_ = *file;
      try {
        OutputFile out(*file, WriteMode::Replace);
        // The descriptor changes hands here: fdopen takes it over on success, and on failure it is
        // closed by hand, after errno has been read, since close may change it.
        const int fd = out.Release();
        t->file_ = ::fdopen(fd, "wb");
        if (!t->file_) {
          const std::string why = std::strerror(errno);
          ::close(fd);
          throw FileError("cannot write " + file->string() + ": " + why);
        }
      } catch (const FileError& e) {
        t->FailNow(std::string("Cannot write the download: ") + e.what());
        return t;
      }
    }
    t->easy_ = curl_easy_init();
    if (!t->easy_) {
      t->FailNow("libcurl: cannot make a handle");
      return t;
    }
    CURL* e = t->easy_;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer_);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same limit as the first address, so a server cannot send the client on to
    // a file: address.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings.caBundle) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caBundle->c_str());
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
      t->FailNow("libcurl: cannot start the transfer");
      return t;
    }
    // Added before polling, because Poll may already finish the transfer and take it out again.
    active.push_back(t);
    Poll();
    return t;
  }

  void Poll() {
    if (polling) return;  // a completion callback must not re-enter libcurl
    polling = true;
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* e = msg->easy_handle;
      // The result is copied now, since the message is no longer valid once its handle is removed.
      CURLcode code = msg->data.result;
      void* priv = nullptr;
      curl_easy_getinfo(e, CURLINFO_PRIVATE, &priv);
      auto* t = static_cast<Transfer*>(priv);
      t->Finish(code);
      curl_multi_remove_handle(multi, e);
      t->owner_ = nullptr;
      // Comes last: if the caller has dropped the request, this destroys it together with its
      // handle, which must be out of the multi by then.
      active.erase(std::remove_if(active.begin(), active.end(), [t](const auto& p) { return p.get() == t; }),
                   active.end());
    }
    polling = false;
  }

  HttpSettings settings;
  CURLM* multi = nullptr;
  bool polling = false;
  // Running transfers stay alive here until they end, even when the caller dropped them.
  std::vector<std::shared_ptr<Transfer>> active;
};

// Asking also moves the transfers on, so a caller that only checks IsDone in a loop still gets to
// the end.
bool Transfer::IsDone() const {
  if (!done_ && owner_) owner_->Poll();
  return done_;
}

}  // namespace

struct HttpClient::Impl {
  explicit Impl(const HttpSettings& s) : transfers(s) {}
  Multi transfers;
};

// impl_ is built from settings_, so settings_ has to be declared before it in the class.
HttpClient::HttpClient(HttpSettings settings)
    : settings_(std::move(settings)), impl_(std::make_unique<Impl>(settings_)) {}

HttpClient::~HttpClient() = default;

// Keeps the body in memory; the 0 selects the size limit from the settings.
std::shared_ptr<WebRequest> HttpClient::Get(const std::string& url) {
  return impl_->transfers.Start(url, nullptr, 0);
}

std::shared_ptr<WebRequest> HttpClient::GetToFile(const std::string& url, const std::filesystem::path& file,
                                                  size_t maxBytes) {
  return impl_->transfers.Start(url, &file, maxBytes);
}

void HttpClient::Poll() {
  impl_->transfers.Poll();
}

// Blocks until the request ends. It should belong to this client, as the sleep watches only this
// client's connections.
void HttpClient::Wait(const WebRequest& request) {
  while (!request.IsDone()) {
    // Sleeps until a connection has something to do, for 50 ms at most, instead of spinning on
    // IsDone.
    curl_multi_poll(impl_->transfers.multi, nullptr, 0, 50, nullptr);
    impl_->transfers.Poll();
  }
}

}  // namespace platform
