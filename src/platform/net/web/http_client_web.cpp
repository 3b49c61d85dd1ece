// HTTP GET in the browser: the page's fetch, started at once and looked at whenever the request
// is polled (the browser moves it on between frames), as the native client does with libcurl.
// The answer is read in pieces and the read is cancelled past the size cap; the time-out aborts.
#include <emscripten.h>

#include <cstdlib>
#include <system_error>

#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/storage/files.h"

namespace platform {

namespace {

// clang-format off
EM_JS(int, fetch_start, (const char* url, double maxBytes, double timeoutMs), {
  const all = Module.parvelFetches || (Module.parvelFetches = { next: 1, list: {} });
  const id = all.next++;
  const t = { done: false, status: 0, network: false, error: "", body: null };
  all.list[id] = t;
  const abort = new AbortController();
  let tooLarge = false;
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  (async () => {
    try {
      // fetch also resolves for an HTTP error such as 404, which then passes on with its status;
      // only a failed connection or an abort lands in the catch.
      const answer = await fetch(UTF8ToString(url), { signal: abort.signal, redirect: "follow" });
      t.status = answer.status;
      const reader = answer.body.getReader();
      const parts = [];
      let size = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        // Counted before the piece is kept, so the kept pieces stay within the cap. With a cap of
        // 10, pieces of 6 and 4 bytes pass, while 6 and 5 cancel the read.
        size += value.length;
        if (size > maxBytes) { tooLarge = true; await reader.cancel(); break; }
        parts.push(value);
      }
      if (tooLarge) {
        t.network = true;
        t.error = "The answer of " + UTF8ToString(url) + " is larger than " + maxBytes + " bytes";
      } else {
        const body = new Uint8Array(size);
        let at = 0;
        for (const p of parts) { body.set(p, at); at += p.length; }
        t.body = body;
      }
    } catch (e) {
      t.network = true;
      // Only the timer calls abort, so an aborted signal means the time-out; the wording is
      // libcurl's own for that case.
      t.error = abort.signal.aborted ? "Timeout was reached" : String(e && e.message ? e.message : e);
    }
    clearTimeout(timer);
    t.done = true;
  })();
  return id;
});
// 0 running, 1 done; the status, the body's size and the error's length once done.
EM_JS(int, fetch_state, (int id, int* status, int* network, int* size), {
  const t = Module.parvelFetches.list[id];
  if (!t || !t.done) return 0;
  HEAP32[status >> 2] = t.status;
  HEAP32[network >> 2] = t.network ? 1 : 0;
  HEAP32[size >> 2] = t.body ? t.body.length : 0;
  return 1;
});
// The text is copied to the C heap with its terminating zero, and the caller must free it.
EM_JS(char*, fetch_error, (int id), {
  const t = Module.parvelFetches.list[id];
  const text = t ? t.error : "";
  const bytes = lengthBytesUTF8(text) + 1;
  const out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});
// `into` must have room for the size fetch_state reported. The entry is deleted afterwards, so an
// id can be taken once.
EM_JS(void, fetch_take, (int id, char* into), {
  const t = Module.parvelFetches.list[id];
  if (t && t.body) HEAPU8.set(t.body, into);
  delete Module.parvelFetches.list[id];
});
// Drops the entry without aborting the transfer: the running function holds its own reference and
// finishes into an object that can no longer be looked up.
EM_JS(void, fetch_forget, (int id), {
  if (Module.parvelFetches) delete Module.parvelFetches.list[id];
});
// clang-format on

class FetchRequest final : public WebRequest {
 public:
  // A null `file` keeps the body in memory. The path is copied, so the pointer need only be valid
  // during this call.
  FetchRequest(std::string url, const std::filesystem::path* file, size_t maxBytes, double timeoutMs)
      : url_(std::move(url)) {
    if (file) {
      toFile_ = true;
      file_ = *file;
    }
    // A prefix test, exact in case. A refused URL leaves id_ at 0, so there is nothing to poll or
    // forget.
    if (url_.rfind("http://", 0) != 0 && url_.rfind("https://", 0) != 0) {
      Fail("Protocol not supported: " + url_);
      return;
    }
    id_ = fetch_start(url_.c_str(), static_cast<double>(maxBytes), timeoutMs);
  }
  // id_ is non-zero only while the page's list holds this request's entry; ids start at 1, which
  // leaves 0 free for "none".
  ~FetchRequest() override {
    if (id_) fetch_forget(id_);
  }

  bool IsDone() const override {
    // The interface makes this const, yet it is the call that collects the answer, hence the cast.
    // Until it has returned true, the other getters show their initial values.
    if (!done_) const_cast<FetchRequest*>(this)->Poll();
    return done_;
  }
  bool isNetworkError() const override { return networkError_; }
  bool isHttpError() const override { return httpError_; }
  long responseCode() const override { return responseCode_; }
  const std::string& error() const override { return error_; }
  const std::string& text() const override { return body_; }
  const std::string& url() const override { return url_; }

 private:
  void Poll() {
    if (done_ || !id_) return;
    int status = 0, network = 0, size = 0;
    if (!fetch_state(id_, &status, &network, &size)) return;
    responseCode_ = status;
    if (network) {
      // Read before Fail, which deletes the entry, and freed after it, since Fail takes its own
      // copy of the text.
      char* why = fetch_error(id_);
      Fail(why ? why : "network error");
      std::free(why);
      return;
    }
    std::string body(static_cast<size_t>(size), '\0');
    fetch_take(id_, body.data());
    // The entry is gone with fetch_take; clearing the id keeps the destructor from forgetting it
    // again.
    id_ = 0;
    // An HTTP error drops the body: text() stays empty and nothing is written to the file.
    if (responseCode_ >= 400) {
      httpError_ = true;
      error_ = "HTTP/1.1 " + std::to_string(responseCode_) + " error";
    } else if (toFile_) {
      try {
        WriteFileBytes(file_, body);
      } catch (const FileError& e) {
        networkError_ = true;
        error_ = std::string("Cannot write ") + file_.string() + ": " + e.what();
      }
    } else {
      body_ = std::move(body);
    }
    // After an HTTP error or a failed write, whatever stands at the path is removed, be it half
    // written or left from an earlier download.
    if (!error_.empty() && toFile_) {
      std::error_code ec;
      std::filesystem::remove(file_, ec);
    }
    done_ = true;
  }
  void Fail(std::string why) {
    if (id_) fetch_forget(id_);
    id_ = 0;
    networkError_ = true;
    error_ = std::move(why);
    done_ = true;
  }

  std::string url_;
  int id_ = 0;
  bool toFile_ = false;
  std::filesystem::path file_;
  bool done_ = false;
  bool networkError_ = false;
  bool httpError_ = false;
  long responseCode_ = 0;
  std::string error_;
  std::string body_;
};

}  // namespace

// Empty, because each request keeps its own state and the page holds the transfers.
struct HttpClient::Impl {};

HttpClient::HttpClient(HttpSettings settings)
    : settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {
  // The browser checks certificates against its own trust store; a bundle of our own cannot apply.
  if (settings_.caBundle) LogLine("HTTP in the browser: the CA bundle setting is not used");
}

HttpClient::~HttpClient() = default;

std::shared_ptr<WebRequest> HttpClient::Get(const std::string& url) {
  return std::make_shared<FetchRequest>(url, nullptr, settings_.maxBodyBytes,
                                        static_cast<double>(settings_.totalTimeout.count()));
}

std::shared_ptr<WebRequest> HttpClient::GetToFile(const std::string& url, const std::filesystem::path& file,
                                                  size_t maxBytes) {
  // A maxBytes of 0 selects the cap from the settings.
  return std::make_shared<FetchRequest>(url, &file, maxBytes > 0 ? maxBytes : settings_.maxBodyBytes,
                                        static_cast<double>(settings_.totalTimeout.count()));
}

// The browser advances the transfers between frames; each request is looked at when polled.
void HttpClient::Poll() {}

// The browser advances a fetch only once control is back in its event loop, so a loop waiting here
// would not see the answer arrive.
void HttpClient::Wait(const WebRequest&) {
  throw std::logic_error("HttpClient::Wait: a page cannot block for an answer; poll it from a task");
}

}  // namespace platform
