#pragma once
// SMTP submission on libcurl: STARTTLS is required (a relay that does not offer it fails the
// send before any login), the relay's certificate is verified (trusted chain, matching host
// name), then AUTH and one message. Synchronous: Send returns when the relay has answered.
#include <chrono>
#include <filesystem>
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

struct MailMessage {
  std::string from;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::pair<std::string, std::string>> extraHeaders;
  std::string subject;  // UTF-8
  std::string body;     // UTF-8 plain text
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

class SmtpClient {
 public:
  explicit SmtpClient(SmtpSettings settings);
  const SmtpSettings& settings() const { return settings_; }
  SmtpResult Send(const MailMessage& message) const;

 private:
  SmtpSettings settings_;
};

}  // namespace platform
