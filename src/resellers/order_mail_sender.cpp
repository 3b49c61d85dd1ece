/*
 * Takes a composed price request to the reseller by one of three routes: an SMTP relay, an .eml
 * file in the outbox folder, or a mailto: link for the user's mail program. Start picks the route
 * and returns a delivery object, already ended for the outbox, the mail program and refusals, but
 * still to be polled for the relay. On the outbox and relay routes the full message text is first
 * put in the pending folder and taken away when the delivery ends. KeepInterruptedRequests turns
 * records that an earlier run left there into outbox files. Record and outbox file share one base
 * name, which is how the two are matched.
 */
#include "resellers/order_mail_sender.h"

#include <ctime>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/device/device_clock.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/net/net_settings.h"
#include "platform/net/smtp_client.h"
#include "platform/net/url_opener.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/storage/files.h"

namespace parvel {

namespace {

// No relay text should ever hold the password, but an error text is outside input: make sure.
std::string WithoutSecret(std::string text, const std::string& secret) {
  // An empty secret would be found at every position, and the loop below would then insert stars
  // without end.
  if (secret.empty()) return text;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
    text.replace(at, secret.size(), "***");
  return text;
}

// A delivery that was over before the caller received it, so polling it costs nothing and its
// outcome is fixed.
class Ended final : public OrderMailDelivery {
 public:
  explicit Ended(OrderMailOutcome outcome) : outcome_(outcome) {}
  bool IsDone() const override { return true; }
  OrderMailOutcome outcome() const override { return outcome_; }

 private:
  OrderMailOutcome outcome_;
};

// Both folders lie in the data folder; a file in the first may still be under way, one in the
// second waits to be sent on.
constexpr const char* kPendingFolder = "pending";
constexpr const char* kOutboxFolder = "outbox";
// A record is named as its outbox file with this added (and so is its write's kill point).
constexpr std::string_view kPendingSuffix = ".pending";

// The request's record in pending/, removed once it has ended.
class PendingRecord {
 public:
  // An empty record holds no path and its Remove does nothing. Start relies on this when there is
  // no data folder or the record could not be written.
  PendingRecord() = default;
  PendingRecord(const platform::DataFolder& folder, const std::string& name, const std::string& text)
      : file_(folder.File(RecordName(name))) {
    // If the write throws, construction fails and the variable the caller meant to assign stays
    // the empty record it was.
    folder.WriteAtomically(RecordName(name), text);
  }
  // "price-request-1000-1.eml" becomes "pending/price-request-1000-1.eml.pending". The whole
  // outbox name is kept inside, so that cutting the suffix gives it back.
  static std::string RecordName(const std::string& name) {
    return std::string(kPendingFolder) + "/" + name + std::string(kPendingSuffix);
  }
  // May be called again: the path is cleared after the first try, even a failed one, so a failure
  // is logged once. A file that is already gone is not an error to the library's remove.
  void Remove() {
    if (file_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    if (ec) platform::LogLine("Price request record not removed: " + file_.string() + ": " + ec.message());
    file_.clear();
  }

 private:
  std::filesystem::path file_;
};

// Joins the request's submission with that of the optional copy. IsDone is const in the interface,
// yet its first true answer logs the results and removes the record, hence the mutable members.
class ThroughRelay final : public OrderMailDelivery {
 public:
  ThroughRelay(std::shared_ptr<platform::MailSubmission> submission, std::string to, std::string secret,
               PendingRecord pending, std::shared_ptr<platform::MailSubmission> copy = nullptr)
      : submission_(std::move(submission)),
        copy_(std::move(copy)),
        to_(std::move(to)),
        secret_(std::move(secret)),
        pending_(std::move(pending)) {}
  bool IsDone() const override {
    // A missing copy counts as done. The copy is asked before the short-circuit in the next line,
    // so both submissions are polled on each call, even while one of them still runs.
    const bool copyDone = !copy_ || copy_->IsDone();
    if (!submission_->IsDone() || !copyDone) return false;
    // The flag keeps the log to one line, since IsDone is called again by outcome and perhaps by
    // the caller.
    if (copy_ && !copyLogged_) {
      copyLogged_ = true;
      const platform::SmtpResult& r = copy_->result();
      platform::LogLine(r.sent ? "Copy of the price request sent to the customer"
                               : "Copy of the price request not sent: " + WithoutSecret(r.error, secret_));
    }
    if (!logged_) {
      logged_ = true;
      const platform::SmtpResult& r = submission_->result();
      platform::LogLine(r.sent ? "Price request sent to " + to_
                               : "Price request not sent: " + WithoutSecret(r.error, secret_));
      // Sent, or failed and said so: either way it is no longer on its way.
      pending_.Remove();
    }
    return true;
  }
  // Reads Failed while the delivery still runs, so wait for IsDone first. Only the request's own
  // result counts: with the request sent and the copy refused, the outcome is still Sent.
  OrderMailOutcome outcome() const override {
    return IsDone() && submission_->result().sent ? OrderMailOutcome::Sent : OrderMailOutcome::Failed;
  }

 private:
  std::shared_ptr<platform::MailSubmission> submission_;
  std::shared_ptr<platform::MailSubmission> copy_;
  std::string to_;
  std::string secret_;
  mutable PendingRecord pending_;
  mutable bool logged_ = false;
  mutable bool copyLogged_ = false;
};

// The customer's copy: the same text and files, to their own address and nobody else's, so
// that the reseller's address shows nowhere in it.
std::optional<platform::MailMessage> CopyFor(const platform::MailMessage& message,
                                             const std::string& copyTo) {
  // No copy was asked for, which needs no log line; an address that was given but cannot be used
  // does get one below.
  if (copyTo.empty()) return std::nullopt;
  if (!platform::IsPlainMailAddress(copyTo)) {
    platform::LogLine("No copy of the price request: the customer's address is not one plain address");
    return std::nullopt;
  }
  // Sender, subject, date, headers and attachments carry over from the request. Both recipient
  // lists must be replaced, as a leftover cc would send the customer's copy to the order address
  // too.
  platform::MailMessage copy = message;
  copy.to = {copyTo};
  copy.cc.clear();
  return copy;
}

// Looks at the entry itself without following a link, so a dangling link still counts as a taken
// name. The error_code form keeps a failed lookup from throwing; it then counts as absent.
bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

// A fresh name for a request: free in the outbox and among the pending ones.
std::string RequestName(const platform::DataFolder& folder, int64_t stamp) {
  // Requests of the same second share the stamp, so the counter tells them apart: with "-1" taken
  // in either folder the next is "-2". Nothing is reserved here, so the caller must write the file
  // before it asks for another name.
  for (int n = 1;; ++n) {
    const std::string name = "price-request-" + std::to_string(stamp) + "-" + std::to_string(n) + ".eml";
    if (!Exists(folder.File(std::string(kOutboxFolder) + "/" + name)) &&
        !Exists(folder.File(PendingRecord::RecordName(name))))
      return name;
  }
}

}  // namespace

// Sent alone sets mailLeft. The form closes for the first three outcomes and stays open for the
// two failures.
OrderMailNotice NoticeFor(OrderMailOutcome outcome) {
  switch (outcome) {
    case OrderMailOutcome::Sent:
      return {"THANK_YOU_DIALOG_TITLE", "THANK_YOU_DIALOG_TEXT", true, true};
    case OrderMailOutcome::HandedToMailProgram:
      return {"MAIL_PROGRAM_DIALOG_TITLE", "MAIL_PROGRAM_DIALOG_TEXT", false, true};
    case OrderMailOutcome::WrittenToOutbox:
      return {"OUTBOX_DIALOG_TITLE", "OUTBOX_DIALOG_TEXT", false, true};
    case OrderMailOutcome::MailProgramFailed:
      // The form keeps what the user typed for another try.
      return {"SEND_FAILED_DIALOG_TITLE", "MAIL_PROGRAM_FAILED_TEXT", false, false};
    // Leaves the switch for the return below. Without a default branch, compilers can warn when a
    // new outcome has no notice here.
    case OrderMailOutcome::Failed:
      break;
  }
  return {"SEND_FAILED_DIALOG_TITLE", "SEND_FAILED_DIALOG_TEXT", false, false};
}

// Starts from a default struct and passes its own values as the fallbacks, so a missing port key
// gives 587. Missing texts become empty, which Start and hasRelay read as not set.
OrderMailSettings OrderMailSettings::FromDeployment(const platform::DeploymentSettings& s) {
  OrderMailSettings o;
  o.senderAddress = s.GetOr("OrderMailSettings.senderAddress", "");
  o.smtpHost = s.GetOr("OrderMailSettings.smtpHost", "");
  o.smtpUser = s.GetOr("OrderMailSettings.smtpUser", "");
  o.smtpPassword = s.GetOr("OrderMailSettings.smtpPassword", "");
  o.smtpPort = s.GetInt("OrderMailSettings.smtpPort", o.smtpPort, 1, 65535);
  // An empty path counts as no bundle, so the optional stays unset instead of holding a path to
  // nothing.
  if (auto ca = s.Get("OrderMailSettings.caBundle"); ca && !ca->empty()) o.caBundle = *ca;
  // The lower bound of 1 keeps out a zero timeout; without the key the default of 10000 ms is
  // passed through as a plain number.
  o.connectTimeout = std::chrono::milliseconds(s.GetInt("OrderMailSettings.connectTimeoutMs",
                                                        static_cast<int>(o.connectTimeout.count()), 1,
                                                        platform::kMaxTimeoutMs));
  o.totalTimeout = std::chrono::milliseconds(s.GetInt("OrderMailSettings.totalTimeoutMs",
                                                      static_cast<int>(o.totalTimeout.count()), 1,
                                                      platform::kMaxTimeoutMs));
  return o;
}

// The three pointers are kept but not owned, so what they point to must outlive the sender. Each
// may be null, and each use checks for that.
OrderMailSender::OrderMailSender(OrderMailSettings settings, const platform::DataFolder* dataFolder,
                                 const platform::DeviceClock* clock, platform::UrlOpener* opener)
    : settings_(std::move(settings)), dataFolder_(dataFolder), clock_(clock), opener_(opener) {}

// The link holds recipient, subject and body. The cc, the attachments and the customer's copy do
// not travel this way.
OrderMailOutcome OrderMailSender::HandToMailProgram(const OrderMail& mail) {
  const std::string link = MailtoLink(mail);
  const bool opened = opener_ ? opener_->Open(link) : platform::SystemUrlOpener().Open(link);
  platform::LogLine(opened ? "Price request handed to the mail program (not sent by the app)"
                           : "Price request not sent: the mail program could not be opened");
  return opened ? OrderMailOutcome::HandedToMailProgram : OrderMailOutcome::MailProgramFailed;
}

// Blocks the calling thread between polls. A delivery that ended within Start skips the loop and
// returns its outcome at once.
OrderMailOutcome OrderMailSender::Send(const OrderMail& mail) {
  auto delivery = Start(mail);
  while (!delivery->IsDone()) {
    // Waiting here is the caller's wish; a poll of the submission never waits itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return delivery->outcome();
}

// The order of the checks matters: a bad reseller address refuses the request on every route, then
// a platform without relay access goes to the mail program, and only after that does a missing
// host mean the outbox. Each return gives a delivery, not null, and refusals come as Failed.
std::shared_ptr<OrderMailDelivery> OrderMailSender::Start(const OrderMail& mail) {
  auto ended = [](OrderMailOutcome o) { return std::make_shared<Ended>(o); };
  if (!platform::IsPlainMailAddress(mail.to)) {
    platform::LogLine("Price request not sent: the reseller has no usable e-mail address");
    return ended(OrderMailOutcome::Failed);
  }
  if (!platform::SmtpClient::CanReachRelay()) {
    platform::LogLine("No mail relay can be reached here: the price request goes to the mail program");
    return ended(HandToMailProgram(mail));
  }
  platform::MailMessage message;
  message.from = settings_.senderAddress;
  message.to = {mail.to};
  // A bad cc only drops that copy. The request still goes out, as the reseller's address is the
  // one it depends on.
  if (platform::IsPlainMailAddress(mail.cc)) {
    message.cc = {mail.cc};
  } else {
    platform::LogLine("Price request without copy: the order address is not one plain address: " + mail.cc);
  }
  message.extraHeaders = {{"X-MC-Subaccount", "Parvel"}};
  message.subject = mail.subject;
  message.body = mail.body;
  message.attachments = mail.attachments;
  // One clock for the file's name and the message's date: the phone's, whose zone is not known.
  const int64_t stamp = clock_ ? clock_->localSeconds() : static_cast<int64_t>(std::time(nullptr));
  message.dateSeconds = stamp;
  // In a mail date "-0000" marks a time whose zone is unknown, which fits the phone's local
  // seconds; the system time counts in UTC and can say "+0000".
  message.dateZone = clock_ ? "-0000" : "+0000";

  if (!settings_.hasRelay()) {
    if (!dataFolder_) {
      platform::LogLine("Price request not sent: no mail relay set and no data folder for the outbox");
      return ended(OrderMailOutcome::Failed);
    }
    // The file is sent on later as it stands: from the relay's sender, or else from the maker's
    // own order address.
    if (!platform::IsPlainMailAddress(message.from)) {
      // The order address may itself have failed the check for the cc above; then no address is
      // left to send from.
      if (!platform::IsPlainMailAddress(mail.cc)) {
        platform::LogLine("Price request not written to the outbox: no sender address is set");
        return ended(OrderMailOutcome::Failed);
      }
      message.from = mail.cc;
    }
    // Declared outside the try so that the handler can still remove the record when the outbox
    // write throws.
    PendingRecord pending;
    try {
      // One name serves both record and outbox file; KeepInterruptedRequests compares them to see
      // whether the outbox write had finished.
      const std::string name = RequestName(*dataFolder_, stamp);
      const std::string text = platform::ComposeMimeMessage(message);
      // Kept in pending/ first: an end of the app in the middle of the outbox write loses nothing.
      pending = PendingRecord(*dataFolder_, name, text);
      dataFolder_->WriteAtomically(std::string(kOutboxFolder) + "/" + name, text);
      // Set only after the write succeeded, so after a failure it still names the last file that
      // was really written.
      lastOutboxFile_ = dataFolder_->File(std::string(kOutboxFolder) + "/" + name);
      // The record goes only once the outbox file is complete. In the reverse order, an app ending
      // between the two steps would lose the request.
      pending.Remove();
    } catch (const std::exception& e) {
      pending.Remove();  // failed, and the form says so and keeps the request for another try
      platform::LogLine(std::string("Price request not written to the outbox: ") + e.what());
      return ended(OrderMailOutcome::Failed);
    }
    platform::LogLine("No mail relay set: price request written to " + lastOutboxFile_.string());
    if (auto copy = CopyFor(message, mail.copyTo)) {
      try {
        // The request's file already holds its name, so the same stamp leads to the next free
        // number, "-2" after "-1".
        const std::string name = RequestName(*dataFolder_, stamp);
        dataFolder_->WriteAtomically(std::string(kOutboxFolder) + "/" + name,
                                     platform::ComposeMimeMessage(*copy));
        lastCopyFile_ = dataFolder_->File(std::string(kOutboxFolder) + "/" + name);
        platform::LogLine("Copy of the price request written to " + lastCopyFile_.string());
      } catch (const std::exception& e) {
        // The request itself is kept; only the customer's copy is missing, and the log says so.
        platform::LogLine(std::string("Copy of the price request not written: ") + e.what());
      }
    }
    return ended(OrderMailOutcome::WrittenToOutbox);
  }

  // Collects every gap before refusing, so that one log line names them all, as in "lack smtpUser
  // smtpPassword"; each name brings its own leading blank.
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
  PendingRecord pending;
  if (dataFolder_) {
    try {
      // Must come before the submission starts, or an app that ends in between would leave no
      // trace of the request. The record holds the request only, not the customer's copy.
      pending = PendingRecord(*dataFolder_, RequestName(*dataFolder_, stamp),
                              platform::ComposeMimeMessage(message));
    } catch (const std::exception& e) {
      // The send goes on: the record only guards against the app's end meanwhile.
      platform::LogLine(std::string("Price request record not written: ") + e.what());
    }
  }
  // The client is gone once this function returns, so the submissions must not depend on it
  // afterwards.
  const platform::SmtpClient client(smtp);
  auto submission = client.Start(message);
  std::shared_ptr<platform::MailSubmission> copy;
  if (auto c = CopyFor(message, mail.copyTo)) copy = client.Start(*c);
  // The password goes along only to be masked in relay error texts. The record moves into the
  // delivery, and as PendingRecord has no removing destructor, a delivery dropped before its end
  // leaves the file for a later start to find.
  return std::make_shared<ThroughRelay>(std::move(submission), mail.to, settings_.smtpPassword,
                                        std::move(pending), std::move(copy));
}

// Call this before the run starts a delivery of its own: the record of a request still under way
// looks just like one that was cut off.
int OrderMailSender::KeepInterruptedRequests(const platform::DataFolder& dataFolder) {
  namespace fs = std::filesystem;
  const fs::path pending = dataFolder.File(kPendingFolder);
  int kept = 0;
  std::error_code ec;
  // A missing or unreadable folder sets the error code, so the loop does not run and the count is
  // 0; an error while stepping ends the loop instead of throwing.
  for (fs::directory_iterator it(pending, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code kind;
    // Only names this code could have given are taken. The file test follows links, so a link
    // needs the second test to be left alone.
    if (name.starts_with(".") || !name.ends_with(std::string(".eml") + std::string(kPendingSuffix)) ||
        !it->is_regular_file(kind) || it->is_symlink(kind))
      continue;
    // Cuts the 8 characters of ".pending", so "price-request-1000-1.eml.pending" gives the outbox
    // name "price-request-1000-1.eml".
    name.resize(name.size() - kPendingSuffix.size());
    const fs::path outboxFile = dataFolder.File(std::string(kOutboxFolder) + "/" + name);
    // The try stands inside the loop so that one record that cannot be read or written does not
    // hold up the others.
    try {
      // Written to the outbox already, and cut off just before its record went.
      if (!Exists(outboxFile)) {
        dataFolder.WriteAtomically(std::string(kOutboxFolder) + "/" + name,
                                   platform::ReadFileBytes(it->path()));
        ++kept;
        platform::LogLine("A price request the app's end cut off was kept in the outbox: " +
                          outboxFile.string());
      }
      // Reached only when the outbox has the file, as a failed write jumps past it. An error here
      // is ignored: if the record stays, the next start finds the outbox file and just tries the
      // removal again.
      fs::remove(it->path(), kind);
    } catch (const std::exception& e) {
      platform::LogLine(std::string("A price request the app's end cut off stays in ") + pending.string() +
                        ": " + e.what());
    }
  }
  return kept;
}

}  // namespace parvel
