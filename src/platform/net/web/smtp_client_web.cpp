// The browser opens no connection to a mail relay: a submission fails at once and says why; the
// app hands the message to the mail program instead (SmtpClient::CanReachRelay).
#include "platform/net/smtp_client.h"

namespace platform {

namespace {
class Refused final : public MailSubmission {
 public:
  Refused() { result_.error = "a browser cannot reach a mail relay (SMTP); use the mail program"; }
  bool IsDone() const override { return true; }
  const SmtpResult& result() const override { return result_; }

 private:
  SmtpResult result_;
};
}  // namespace

SmtpClient::SmtpClient(SmtpSettings settings) : settings_(std::move(settings)) {}

bool SmtpClient::CanReachRelay() {
  return false;
}

std::shared_ptr<MailSubmission> SmtpClient::Start(const MailMessage&) const {
  return std::make_shared<Refused>();
}

SmtpResult SmtpClient::Send(const MailMessage& message) const {
  return Start(message)->result();
}

}  // namespace platform
