#pragma once
// SMTP submission on libcurl: STARTTLS is required (a relay that does not offer it fails the
// send before any login), the relay's certificate is verified (trusted chain, matching host
// name), then AUTH and one message. A submission never blocks: it is started at once and
// advanced whenever it is polled, so a step-wise task awaits it with `co_await WaitFor(*s)`.
// The total time-out holds for the whole exchange, from the connect to the relay's last reply.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct SmtpSettings {
  std::string host;
  int port = 587;
  std::string user;
  std::string password;  // never logged
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{30000};
  // A CA bundle trusted in place of the system's trust store (tests).
  std::optional<std::filesystem::path> caBundle;
};

// A file carried after the text: the message is then multipart/mixed, the text its first part.
struct MailAttachment {
  std::string fileName;     // plain ASCII, no quotes or line breaks
  std::string contentType;  // "image/jpeg"
  std::string bytes;
};

struct MailMessage {
  std::string from;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::pair<std::string, std::string>> extraHeaders;
  std::string subject;  // UTF-8
  std::string body;     // UTF-8 plain text
  std::vector<MailAttachment> attachments;
  // The Date: seconds since 1970-01-01 00:00:00 of the clock the app goes by, and that clock's
  // offset from UTC ("-0000": a local clock of unknown zone). Without it, the system's UTC clock.
  std::optional<int64_t> dateSeconds;
  std::string dateZone = "-0000";
};

struct SmtpResult {
  bool sent = false;
  std::string error;      // empty when sent
  long responseCode = 0;  // the relay's last reply code, 0 when none
};

// One plain ASCII address "local@domain": no display name, brackets, blanks, quotes or line breaks.
bool IsPlainMailAddress(std::string_view address);

// The message as MIME text: CRLF line ends, an RFC 2047 subject when it is not plain ASCII, the body
// as UTF-8 text in quoted-printable. Throws std::invalid_argument for an address or header that
// would not be one plain address or one header line. An empty sender leaves out the From line
// (a draft for the outbox); Send refuses it.
std::string ComposeMimeMessage(const MailMessage& message);

// One message on its way to the relay.
class MailSubmission {
 public:
  virtual ~MailSubmission() = default;
  // Advances the exchange without waiting; true once it has ended, well or not.
  virtual bool IsDone() const = 0;
  // The outcome; meaningful once IsDone.
  virtual const SmtpResult& result() const = 0;
};

class SmtpClient {
 public:
  explicit SmtpClient(SmtpSettings settings);
  const SmtpSettings& settings() const { return settings_; }
  // Starts the exchange; a message the relay could not take fails at once.
  std::shared_ptr<MailSubmission> Start(const MailMessage& message) const;
  // Blocks until the relay has answered (tools and tests).
  SmtpResult Send(const MailMessage& message) const;
  // Whether this build can reach a relay at all: a browser opens no connection to one, so there
  // a message goes to the user's mail program (a mailto: link) instead.
  static bool CanReachRelay();

 private:
  SmtpSettings settings_;
};

}  // namespace platform
