#pragma once
// Sends a composed price request through the mail relay of the deployment settings, or, when
// no relay is set, writes it as an .eml file to outbox/ in the data folder. The relay password
// is never logged. A delivery through the relay never blocks: a task awaits it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "resellers/order_mail.h"

namespace platform {
class DataFolder;
class DeviceClock;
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

  // platform::SettingError naming the key when a number is not a whole number in its range.
  static OrderMailSettings FromDeployment(const platform::DeploymentSettings& settings);
  bool hasRelay() const { return !smtpHost.empty(); }
};

// HandedToMailProgram: where no relay can be reached (a browser), the message opened as a
// mailto: link in the user's mail program.
enum class OrderMailOutcome { Sent, WrittenToOutbox, HandedToMailProgram, Failed };

// One price request on its way; `co_await platform::WaitFor(delivery)`.
class OrderMailDelivery {
 public:
  virtual ~OrderMailDelivery() = default;
  // Advances the delivery; true once it has ended. The outcome is logged when it ends.
  virtual bool IsDone() const = 0;
  virtual OrderMailOutcome outcome() const = 0;
};

class OrderMailSender {
 public:
  // The outbox files are named by the phone's clock (the system's without one).
  OrderMailSender(OrderMailSettings settings, const platform::DataFolder* dataFolder,
                  const platform::DeviceClock* clock = nullptr);
  // Starts the delivery. Failed for an unusable reseller address, an incomplete relay setting or
  // a relay that did not accept the message; an outbox file or a refusal ends it at once.
  std::shared_ptr<OrderMailDelivery> Start(const OrderMail& mail);
  // Start, then wait for the end (tools and tests).
  OrderMailOutcome Send(const OrderMail& mail);
  const OrderMailSettings& settings() const { return settings_; }
  const std::filesystem::path& lastOutboxFile() const { return lastOutboxFile_; }

 private:
  OrderMailSettings settings_;
  const platform::DataFolder* dataFolder_;
  const platform::DeviceClock* clock_;
  std::filesystem::path lastOutboxFile_;
};

}  // namespace parvel
