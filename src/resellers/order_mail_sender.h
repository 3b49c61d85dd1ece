#pragma once
// Sends a composed price request through the mail relay of the deployment settings, or, when
// no relay is set, writes it as an .eml file to outbox/ in the data folder. The relay password
// is never logged.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "resellers/order_mail.h"

namespace platform {
class DataFolder;
class DeploymentSettings;
}  // namespace platform

namespace parvel {

// Deployment settings "OrderMailSettings.<name>" (environment PARVEL_ORDERMAILSETTINGS_<NAME>).
struct OrderMailSettings {
  std::string senderAddress;
  std::string smtpHost;
  std::string smtpUser;
  std::string smtpPassword;
  int smtpPort = 587;
  std::optional<std::filesystem::path> caBundle;  // tests: a CA trusted in place of the system's
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{30000};

  static OrderMailSettings FromDeployment(const platform::DeploymentSettings& settings);
  bool hasRelay() const { return !smtpHost.empty(); }
};

enum class OrderMailOutcome { Sent, WrittenToOutbox, Failed };

class OrderMailSender {
 public:
  OrderMailSender(OrderMailSettings settings, const platform::DataFolder* dataFolder);
  // Logs every outcome; Failed for an unusable reseller address, an incomplete relay setting or
  // a relay that did not accept the message.
  OrderMailOutcome Send(const OrderMail& mail);
  const std::filesystem::path& lastOutboxFile() const { return lastOutboxFile_; }

 private:
  OrderMailSettings settings_;
  const platform::DataFolder* dataFolder_;
  std::filesystem::path lastOutboxFile_;
};

}  // namespace parvel
