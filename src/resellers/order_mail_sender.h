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
class UrlOpener;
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

// HandedToMailProgram: the message opened as a mailto: link in the user's mail program (where no
// relay can be reached, a browser, or at the user's wish); the user still has to send it.
// MailProgramFailed: that mail program could not be opened.
enum class OrderMailOutcome { Sent, WrittenToOutbox, HandedToMailProgram, MailProgramFailed, Failed };

// What the user is told of an outcome: the dialog's title and text (term keys), whether the mail
// has left for the reseller (only then is it counted as a sent mail), and whether the form is done.
struct OrderMailNotice {
  const char* titleTerm;
  const char* textTerm;
  bool mailLeft;
  bool closesForm;
};
OrderMailNotice NoticeFor(OrderMailOutcome outcome);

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
  // The outbox files are named and dated by the phone's clock (the system's without one). Without
  // a relay to reach, the message goes to the mail program through `opener` (the system's without
  // one).
  OrderMailSender(OrderMailSettings settings, const platform::DataFolder* dataFolder,
                  const platform::DeviceClock* clock = nullptr, platform::UrlOpener* opener = nullptr);
  // Starts the delivery. Failed for an unusable reseller address, an incomplete relay setting or
  // a relay that did not accept the message; an outbox file or a refusal ends it at once. The
  // outbox file is from the configured sender (the order address when none is set).
  std::shared_ptr<OrderMailDelivery> Start(const OrderMail& mail);
  // Start, then wait for the end (tools and tests).
  OrderMailOutcome Send(const OrderMail& mail);
  // Hands the message to the mail program as a mailto: link.
  OrderMailOutcome HandToMailProgram(const OrderMail& mail);
  const OrderMailSettings& settings() const { return settings_; }
  const std::filesystem::path& lastOutboxFile() const { return lastOutboxFile_; }
  // The customer's copy in the outbox, when one was asked for.
  const std::filesystem::path& lastCopyFile() const { return lastCopyFile_; }

  // A request on its way is kept in pending/ of the data folder until it has ended (sent, written
  // to the outbox, or failed and said so). What a start finds there was cut off by the app's end:
  // each goes to the outbox (unless the outbox has it already). Returns how many were kept so.
  static int KeepInterruptedRequests(const platform::DataFolder& dataFolder);

 private:
  OrderMailSettings settings_;
  const platform::DataFolder* dataFolder_;
  const platform::DeviceClock* clock_;
  platform::UrlOpener* opener_;
  std::filesystem::path lastOutboxFile_;
  std::filesystem::path lastCopyFile_;
};

}  // namespace parvel
