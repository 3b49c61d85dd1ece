#include "resellers/order_mail_sender.h"

#include <ctime>

#include "platform/log/log.h"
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

}  // namespace

OrderMailSettings OrderMailSettings::FromDeployment(const platform::DeploymentSettings& s) {
  OrderMailSettings o;
  o.senderAddress = s.GetOr("OrderMailSettings.senderAddress", "");
  o.smtpHost = s.GetOr("OrderMailSettings.smtpHost", "");
  o.smtpUser = s.GetOr("OrderMailSettings.smtpUser", "");
  o.smtpPassword = s.GetOr("OrderMailSettings.smtpPassword", "");
  o.smtpPort = s.GetInt("OrderMailSettings.smtpPort", o.smtpPort);
  if (auto ca = s.Get("OrderMailSettings.caBundle"); ca && !ca->empty()) o.caBundle = *ca;
  o.connectTimeout = std::chrono::milliseconds(
      s.GetInt("OrderMailSettings.connectTimeoutMs", static_cast<int>(o.connectTimeout.count())));
  o.totalTimeout = std::chrono::milliseconds(
      s.GetInt("OrderMailSettings.totalTimeoutMs", static_cast<int>(o.totalTimeout.count())));
  return o;
}

OrderMailSender::OrderMailSender(OrderMailSettings settings, const platform::DataFolder* dataFolder)
    : settings_(std::move(settings)), dataFolder_(dataFolder) {}

OrderMailOutcome OrderMailSender::Send(const OrderMail& mail) {
  if (!platform::IsPlainMailAddress(mail.to)) {
    platform::LogLine("Price request not sent: the reseller has no usable e-mail address");
    return OrderMailOutcome::Failed;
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
      return OrderMailOutcome::Failed;
    }
    if (!platform::IsPlainMailAddress(message.from)) message.from.clear();
    try {
      std::string name;
      for (int n = 1; name.empty() || std::filesystem::exists(dataFolder_->File(name)); ++n)
        name =
            "outbox/price-request-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n) + ".eml";
      const std::string text = platform::ComposeMimeMessage(message);
      dataFolder_->WriteAtomically(name, text);
      lastOutboxFile_ = dataFolder_->File(name);
    } catch (const std::exception& e) {
      platform::LogLine(std::string("Price request not written to the outbox: ") + e.what());
      return OrderMailOutcome::Failed;
    }
    platform::LogLine("No mail relay set: price request written to " + lastOutboxFile_.string());
    return OrderMailOutcome::WrittenToOutbox;
  }

  std::string missing;
  if (settings_.senderAddress.empty()) missing += " senderAddress";
  if (settings_.smtpUser.empty()) missing += " smtpUser";
  if (settings_.smtpPassword.empty()) missing += " smtpPassword";
  if (!missing.empty()) {
    platform::LogLine("Price request not sent: the mail relay settings lack" + missing);
    return OrderMailOutcome::Failed;
  }
  platform::SmtpSettings smtp;
  smtp.host = settings_.smtpHost;
  smtp.port = settings_.smtpPort;
  smtp.user = settings_.smtpUser;
  smtp.password = settings_.smtpPassword;
  smtp.caBundle = settings_.caBundle;
  smtp.connectTimeout = settings_.connectTimeout;
  smtp.totalTimeout = settings_.totalTimeout;
  const platform::SmtpResult result = platform::SmtpClient(smtp).Send(message);
  if (!result.sent) {
    platform::LogLine("Price request not sent: " + WithoutSecret(result.error, settings_.smtpPassword));
    return OrderMailOutcome::Failed;
  }
  platform::LogLine("Price request sent to " + mail.to);
  return OrderMailOutcome::Sent;
}

}  // namespace parvel
