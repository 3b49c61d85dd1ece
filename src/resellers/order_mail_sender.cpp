#include "resellers/order_mail_sender.h"

#include <ctime>
#include <thread>

#include "platform/device/device_clock.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/net/net_settings.h"
#include "platform/net/smtp_client.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"

namespace parvel {

namespace {

// No relay text should ever hold the password, but an error text is outside input: make sure.
std::string WithoutSecret(std::string text, const std::string& secret) {
  if (secret.empty()) return text;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
    text.replace(at, secret.size(), "***");
  return text;
}

class Ended final : public OrderMailDelivery {
 public:
  explicit Ended(OrderMailOutcome outcome) : outcome_(outcome) {}
  bool IsDone() const override { return true; }
  OrderMailOutcome outcome() const override { return outcome_; }

 private:
  OrderMailOutcome outcome_;
};

class ThroughRelay final : public OrderMailDelivery {
 public:
  ThroughRelay(std::shared_ptr<platform::MailSubmission> submission, std::string to, std::string secret)
      : submission_(std::move(submission)), to_(std::move(to)), secret_(std::move(secret)) {}
  bool IsDone() const override {
    if (!submission_->IsDone()) return false;
    if (!logged_) {
      logged_ = true;
      const platform::SmtpResult& r = submission_->result();
      platform::LogLine(r.sent ? "Price request sent to " + to_
                               : "Price request not sent: " + WithoutSecret(r.error, secret_));
    }
    return true;
  }
  OrderMailOutcome outcome() const override {
    return IsDone() && submission_->result().sent ? OrderMailOutcome::Sent : OrderMailOutcome::Failed;
  }

 private:
  std::shared_ptr<platform::MailSubmission> submission_;
  std::string to_;
  std::string secret_;
  mutable bool logged_ = false;
};

}  // namespace

OrderMailSettings OrderMailSettings::FromDeployment(const platform::DeploymentSettings& s) {
  OrderMailSettings o;
  o.senderAddress = s.GetOr("OrderMailSettings.senderAddress", "");
  o.smtpHost = s.GetOr("OrderMailSettings.smtpHost", "");
  o.smtpUser = s.GetOr("OrderMailSettings.smtpUser", "");
  o.smtpPassword = s.GetOr("OrderMailSettings.smtpPassword", "");
  o.smtpPort = s.GetInt("OrderMailSettings.smtpPort", o.smtpPort, 1, 65535);
  if (auto ca = s.Get("OrderMailSettings.caBundle"); ca && !ca->empty()) o.caBundle = *ca;
  o.connectTimeout = std::chrono::milliseconds(s.GetInt("OrderMailSettings.connectTimeoutMs",
                                                        static_cast<int>(o.connectTimeout.count()), 1,
                                                        platform::kMaxTimeoutMs));
  o.totalTimeout = std::chrono::milliseconds(s.GetInt("OrderMailSettings.totalTimeoutMs",
                                                      static_cast<int>(o.totalTimeout.count()), 1,
                                                      platform::kMaxTimeoutMs));
  return o;
}

OrderMailSender::OrderMailSender(OrderMailSettings settings, const platform::DataFolder* dataFolder,
                                 const platform::DeviceClock* clock)
    : settings_(std::move(settings)), dataFolder_(dataFolder), clock_(clock) {}

OrderMailOutcome OrderMailSender::Send(const OrderMail& mail) {
  auto delivery = Start(mail);
  while (!delivery->IsDone()) {
    // Waiting here is the caller's wish; a poll of the submission never waits itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return delivery->outcome();
}

std::shared_ptr<OrderMailDelivery> OrderMailSender::Start(const OrderMail& mail) {
  auto ended = [](OrderMailOutcome o) { return std::make_shared<Ended>(o); };
  if (!platform::IsPlainMailAddress(mail.to)) {
    platform::LogLine("Price request not sent: the reseller has no usable e-mail address");
    return ended(OrderMailOutcome::Failed);
  }
  if (!platform::SmtpClient::CanReachRelay()) {
    const bool opened = platform::OpenUrl(MailtoLink(mail));
    platform::LogLine(opened ? "No mail relay can be reached here: price request handed to the mail program"
                             : "Price request not sent: the mail program could not be opened");
    return ended(opened ? OrderMailOutcome::HandedToMailProgram : OrderMailOutcome::Failed);
  }
  platform::MailMessage message;
  message.from = settings_.senderAddress;
  message.to = {mail.to};
  if (platform::IsPlainMailAddress(mail.cc)) {
    message.cc = {mail.cc};
  } else {
    platform::LogLine("Price request without copy: the order address is not one plain address: " + mail.cc);
  }
  message.extraHeaders = {{"X-MC-Subaccount", "Parvel"}};
  message.subject = mail.subject;
  message.body = mail.body;

  if (!settings_.hasRelay()) {
    if (!dataFolder_) {
      platform::LogLine("Price request not sent: no mail relay set and no data folder for the outbox");
      return ended(OrderMailOutcome::Failed);
    }
    if (!platform::IsPlainMailAddress(message.from)) message.from.clear();
    try {
      const int64_t stamp = clock_ ? clock_->localSeconds() : static_cast<int64_t>(std::time(nullptr));
      std::string name;
      for (int n = 1; name.empty() || std::filesystem::exists(dataFolder_->File(name)); ++n)
        name = "outbox/price-request-" + std::to_string(stamp) + "-" + std::to_string(n) + ".eml";
      const std::string text = platform::ComposeMimeMessage(message);
      dataFolder_->WriteAtomically(name, text);
      lastOutboxFile_ = dataFolder_->File(name);
    } catch (const std::exception& e) {
      platform::LogLine(std::string("Price request not written to the outbox: ") + e.what());
      return ended(OrderMailOutcome::Failed);
    }
    platform::LogLine("No mail relay set: price request written to " + lastOutboxFile_.string());
    return ended(OrderMailOutcome::WrittenToOutbox);
  }

  std::string missing;
  if (settings_.senderAddress.empty()) missing += " senderAddress";
  if (settings_.smtpUser.empty()) missing += " smtpUser";
  if (settings_.smtpPassword.empty()) missing += " smtpPassword";
  if (!missing.empty()) {
    platform::LogLine("Price request not sent: the mail relay settings lack" + missing);
    return ended(OrderMailOutcome::Failed);
  }
  platform::SmtpSettings smtp;
  smtp.host = settings_.smtpHost;
  smtp.port = settings_.smtpPort;
  smtp.user = settings_.smtpUser;
  smtp.password = settings_.smtpPassword;
  smtp.caBundle = settings_.caBundle;
  smtp.connectTimeout = settings_.connectTimeout;
  smtp.totalTimeout = settings_.totalTimeout;
  return std::make_shared<ThroughRelay>(platform::SmtpClient(smtp).Start(message), mail.to,
                                        settings_.smtpPassword);
}

}  // namespace parvel
