#include "platform/net/smtp_client.h"

#include <curl/curl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>

namespace platform {

namespace {

bool IsHostName(const std::string& host) {
  if (host.empty()) return false;
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == ':' || c == '[' || c == ']';
  });
}

// One submission: libcurl connects, switches to TLS and logs in (its multi interface, so nothing
// waits); the envelope and the message then go over that connection step by step, each command
// sent whole before its reply is read. Every poll checks the one deadline of the exchange.
class Exchange {
 public:
  Exchange(const SmtpSettings& settings, const MailMessage& message, std::string mime)
      : deadline_(std::chrono::steady_clock::now() + settings.totalTimeout), total_(settings.totalTimeout) {
    steps_.push_back({"MAIL FROM:<" + message.from + ">\r\n", '2', "the sender"});
    for (const auto* list : {&message.to, &message.cc})
      for (const auto& a : *list) steps_.push_back({"RCPT TO:<" + a + ">\r\n", '2', "the recipient " + a});
    steps_.push_back({"DATA\r\n", '3', "the message"});
    steps_.push_back({DotStuffed(std::move(mime)), '2', "the message"});
    Connect(settings);
  }
  ~Exchange() { Release(); }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  bool done() const { return done_; }
  const SmtpResult& result() const { return result_; }

  void Advance() {
    if (done_) return;
    if (std::chrono::steady_clock::now() >= deadline_) {
      Fail("Timed out after " + std::to_string(total_.count()) + " ms waiting for the relay (" +
           (connected_ ? steps_[step_].what : std::string("connect and login")) + ")");
      return;
    }
    if (!connected_) {
      AdvanceConnect();
      if (!connected_ || done_) return;
    }
    AdvanceExchange();
  }

  // Waits until the connection has something to do, at most `slice` (the blocking Send).
  void Wait(std::chrono::milliseconds slice) {
    if (done_) return;
    if (!connected_) {
      curl_multi_poll(multi_, nullptr, 0, static_cast<int>(slice.count()), nullptr);
      return;
    }
    pollfd p{static_cast<int>(socket_), static_cast<short>(sending() ? POLLOUT : POLLIN), 0};
    ::poll(&p, 1, static_cast<int>(slice.count()));
  }

 private:
  struct Step {
    std::string send;
    char expect;  // first digit of the reply that lets the exchange go on
    std::string what;
  };

  // The message with every line that starts with a dot escaped, then the end-of-data line.
  static std::string DotStuffed(std::string mime) {
    if (mime.size() < 2 || mime.compare(mime.size() - 2, 2, "\r\n") != 0) mime += "\r\n";
    std::string out;
    out.reserve(mime.size() + 8);
    bool lineStart = true;
    for (char c : mime) {
      if (lineStart && c == '.') out += '.';
      out += c;
      lineStart = c == '\n';
    }
    return out + ".\r\n";
  }

  void Connect(const SmtpSettings& settings) {
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    multi_ = initialized ? curl_multi_init() : nullptr;
    easy_ = multi_ ? curl_easy_init() : nullptr;
    if (!easy_) {
      Fail("libcurl: cannot make a handle");
      return;
    }
    const std::string url = "smtp://" + settings.host + ":" + std::to_string(settings.port);
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(easy_, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings.caBundle) curl_easy_setopt(easy_, CURLOPT_CAINFO, settings.caBundle->c_str());
    curl_easy_setopt(easy_, CURLOPT_USERNAME, settings.user.c_str());
    curl_easy_setopt(easy_, CURLOPT_PASSWORD, settings.password.c_str());
    // Greeting, STARTTLS and AUTH only: the envelope and the message are ours.
    curl_easy_setopt(easy_, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      Fail("libcurl: cannot start the exchange");
      return;
    }
    added_ = true;
    Advance();
  }

  void AdvanceConnect() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      const CURLcode code = msg->data.result;
      curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.responseCode);
      if (code != CURLE_OK) {
        std::string error = curl_easy_strerror(code);
        if (errorBuffer_[0] != '\0') error += std::string(": ") + errorBuffer_;
        if (result_.responseCode > 0) error += " (relay reply " + std::to_string(result_.responseCode) + ")";
        Fail(error);
        return;
      }
      curl_socket_t socket = CURL_SOCKET_BAD;
      if (curl_easy_getinfo(easy_, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD) {
        Fail("libcurl: the relay connection is gone after login");
        return;
      }
      socket_ = socket;
      connected_ = true;
    }
  }

  bool sending() const { return sent_ < steps_[step_].send.size(); }

  void AdvanceExchange() {
    constexpr size_t kChunk = 16384;
    while (!done_) {
      const Step& step = steps_[step_];
      if (sending()) {
        // After CURLE_AGAIN the same bytes are offered again, as TLS wants.
        size_t n = 0;
        const CURLcode code =
            curl_easy_send(easy_, step.send.data() + sent_, std::min(kChunk, step.send.size() - sent_), &n);
        if (code == CURLE_AGAIN) return;
        if (code != CURLE_OK) {
          Fail(std::string("Cannot send ") + step.what + ": " + curl_easy_strerror(code));
          return;
        }
        sent_ += n;
        continue;
      }
      char buffer[4096];
      size_t got = 0;
      const CURLcode code = curl_easy_recv(easy_, buffer, sizeof buffer, &got);
      if (code == CURLE_AGAIN) return;
      if (code != CURLE_OK || got == 0) {
        Fail("The relay closed the connection before it answered for " + step.what);
        return;
      }
      replies_.append(buffer, got);
      if (replies_.size() > 65536) {
        Fail("The relay's reply is too long");
        return;
      }
      std::string reply;
      while (TakeReply(reply)) {
        result_.responseCode = std::stol(reply.substr(0, 3));
        if (reply[0] != step.expect) {
          Fail("The relay refused " + step.what + ": " + reply);
          return;
        }
        replies_.clear();  // a relay that talks ahead is not followed
        if (++step_ == steps_.size()) {
          result_.sent = true;
          result_.error.clear();
          done_ = true;
          Release();
          return;
        }
        sent_ = 0;
        break;
      }
    }
  }

  // The next whole reply (the last line of a multi-line reply carries the blank after the code),
  // in one line of printable text.
  bool TakeReply(std::string& reply) {
    size_t start = 0;
    while (true) {
      const size_t end = replies_.find('\n', start);
      if (end == std::string::npos) return false;
      std::string line = replies_.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      start = end + 1;
      const bool coded = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                         std::isdigit(static_cast<unsigned char>(line[1])) &&
                         std::isdigit(static_cast<unsigned char>(line[2]));
      if (!coded) {
        reply = "000 malformed reply";
        replies_.erase(0, start);
        return true;
      }
      if (line.size() > 3 && line[3] == '-') continue;
      for (char& c : line)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127) c = ' ';
      reply = line;
      replies_.erase(0, start);
      return true;
    }
  }

  void Fail(std::string why) {
    result_.sent = false;
    result_.error = std::move(why);
    done_ = true;
    Release();
  }

  void Release() {
    // libcurl says QUIT when it closes the connection and waits for the answer; with the read side
    // shut that wait ends at once, even with a relay that has stopped answering.
    if (socket_ != CURL_SOCKET_BAD) ::shutdown(static_cast<int>(socket_), SHUT_RD);
    socket_ = CURL_SOCKET_BAD;
    if (added_) curl_multi_remove_handle(multi_, easy_);
    added_ = false;
    if (easy_) curl_easy_cleanup(easy_);
    easy_ = nullptr;
    if (multi_) curl_multi_cleanup(multi_);
    multi_ = nullptr;
  }

  std::chrono::steady_clock::time_point deadline_;
  std::chrono::milliseconds total_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  bool added_ = false;
  bool connected_ = false;
  bool done_ = false;
  curl_socket_t socket_ = CURL_SOCKET_BAD;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::vector<Step> steps_;
  size_t step_ = 0;
  size_t sent_ = 0;
  std::string replies_;
  SmtpResult result_;
};

class Submission final : public MailSubmission {
 public:
  explicit Submission(SmtpResult failed) : failed_(std::move(failed)) {}
  explicit Submission(std::unique_ptr<Exchange> exchange) : exchange_(std::move(exchange)) {}
  bool IsDone() const override {
    if (!exchange_) return true;
    exchange_->Advance();
    return exchange_->done();
  }
  const SmtpResult& result() const override { return exchange_ ? exchange_->result() : failed_; }
  void Wait(std::chrono::milliseconds slice) const {
    if (exchange_) exchange_->Wait(slice);
  }

 private:
  SmtpResult failed_;
  std::unique_ptr<Exchange> exchange_;
};

std::shared_ptr<Submission> StartSubmission(const SmtpSettings& settings, const MailMessage& message) {
  SmtpResult refused;
  if (!IsHostName(settings.host) || settings.port <= 0 || settings.port > 65535) {
    refused.error = "no usable relay host or port";
    return std::make_shared<Submission>(refused);
  }
  if (!IsPlainMailAddress(message.from)) {
    refused.error = "no usable sender address";
    return std::make_shared<Submission>(refused);
  }
  std::string mime;
  try {
    mime = ComposeMimeMessage(message);
  } catch (const std::invalid_argument& e) {
    refused.error = e.what();
    return std::make_shared<Submission>(refused);
  }
  return std::make_shared<Submission>(std::make_unique<Exchange>(settings, message, std::move(mime)));
}

}  // namespace

SmtpClient::SmtpClient(SmtpSettings settings) : settings_(std::move(settings)) {}

bool SmtpClient::CanReachRelay() {
  return true;
}

std::shared_ptr<MailSubmission> SmtpClient::Start(const MailMessage& message) const {
  return StartSubmission(settings_, message);
}

SmtpResult SmtpClient::Send(const MailMessage& message) const {
  auto submission = StartSubmission(settings_, message);
  while (!submission->IsDone()) submission->Wait(std::chrono::milliseconds(50));
  return submission->result();
}

}  // namespace platform
