/*
 * Sends price requests through parvel::OrderMailSender and checks what becomes of them: delivered
 * to a relay on this machine, written to the outbox as a file, or refused. The fixture shares one
 * certificate authority across the suite and gives each test a folder of its own; its helpers
 * build the message, the sender's settings and the matching relay options. A test then compares
 * the returned outcome with what the relay received, what the log says and which files are left.
 * The remaining tests cover the words shown to the user and the reading of the settings.
 */
#include "resellers/order_mail_sender.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/device_clock.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/net/net_settings.h"
#include "platform/photo/photo_file.h"
#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "resellers/order_picture.h"
#include "resellers/reseller_file_provider.h"
#include "support/smtp_relay.h"
#include "support/test_ca.h"

namespace {

using namespace std::chrono_literals;
using parvel::OrderMailOutcome;
using testing_support::SmtpRelay;
using testing_support::SmtpRelayOptions;

// ExpectNoSecret searches the log for this text, so it must not occur in any ordinary log line.
const char* kPassword = "md-relay-api-key-7781";
const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

class OrderMailSenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca_ = new testing_support::TestCa();
    good_ = new testing_support::TestCa::Server(ca_->Issue("relay", "IP:127.0.0.1"));
    // Signed by the same authority, so a refusal of this one can come from the host name alone.
    otherHost_ = new testing_support::TestCa::Server(ca_->Issue("other", "DNS:smtp.example.org"));
  }
  static void TearDownTestSuite() {
    delete good_;
    delete otherHost_;
    delete ca_;
  }
  void SetUp() override {
    folder_ = platform::DataFolder::MakeTemporary("ordermail");
    // One level below folder_, which the relays are given, so listing the data folder shows the
    // sender's files alone.
    data_ = std::make_unique<platform::DataFolder>(folder_ / "data");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The last address is the one recipient this relay rejects; user and password match those in
  // Relay().
  SmtpRelayOptions Secure(const testing_support::TestCa::Server& cert) const {
    return {cert.certificate, cert.key, "parvel", kPassword, "closed@haendler.example"};
  }
  parvel::OrderMailSettings Relay(int port, const std::string& password = kPassword) const {
    parvel::OrderMailSettings s;
    s.senderAddress = "anfrage@parvel.example";
    s.smtpHost = "127.0.0.1";
    s.smtpPort = port;
    s.smtpUser = "parvel";
    s.smtpPassword = password;
    // The relay's certificate comes from the suite's own authority, so the sender needs this
    // bundle to verify it.
    s.caBundle = ca_->caCertificate();
    s.connectTimeout = 2s;
    s.totalTimeout = 3s;
    return s;
  }
  // Carries umlauts, typographic quotes and bare \n line ends, so the sends that use it exercise
  // subject encoding and line-end conversion.
  static parvel::OrderMail Mail() {
    return {
        "info@haendler.example", "bestellung@parvel.example", "Preisanfrage: Markise „Lux“",
        "Guten Tag,\n\nProdukt: Lux 300\nGröße (cm): 250x125\nFarben:\nGestell:Weiß\n\nTelefon: 123456789\n"};
  }
  static void ExpectNoSecret(const platform::LogCapture& log) {
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
  }
  size_t OutboxCount() const {
    auto dir = data_->File("outbox");
    // A missing folder counts as empty: a directory_iterator on a path that does not exist would
    // throw.
    if (!std::filesystem::exists(dir)) return 0;
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
  }

  static testing_support::TestCa* ca_;
  static testing_support::TestCa::Server* good_;
  static testing_support::TestCa::Server* otherHost_;
  std::filesystem::path folder_;
  std::unique_ptr<platform::DataFolder> data_;
};
testing_support::TestCa* OrderMailSenderTest::ca_ = nullptr;
testing_support::TestCa::Server* OrderMailSenderTest::good_ = nullptr;
testing_support::TestCa::Server* OrderMailSenderTest::otherHost_ = nullptr;

TEST_F(OrderMailSenderTest, RelayReceivesThePriceRequest) {
  SmtpRelay relay(Secure(*good_), folder_);
  platform::LogCapture log;
  parvel::OrderMailSender sender(Relay(relay.port()), data_.get());
  ASSERT_EQ(sender.Send(Mail()), OrderMailOutcome::Sent);
  EXPECT_TRUE(log.Contains("Price request sent to info@haendler.example"));
  ExpectNoSecret(log);
  auto received = relay.Received();
  ASSERT_EQ(received.size(), 1u);
  const auto& h = received[0]["headers"];
  EXPECT_EQ(h["From"], "anfrage@parvel.example");
  EXPECT_EQ(h["To"], "info@haendler.example");
  EXPECT_EQ(h["Cc"], "bestellung@parvel.example");
  EXPECT_EQ(h["X-MC-Subaccount"], "Parvel");
  EXPECT_EQ(h["Subject"], Mail().subject);
  // Mail lines end in CRLF, so each \n of the text is expected as \r\n and the other bytes
  // unchanged.
  std::string body = Mail().body, crlf;
  for (char c : body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(received[0]["body"], crlf);
  EXPECT_EQ(OutboxCount(), 0u);
}

// Gathers six bits per character and gives out a byte as soon as eight are there. For TW, 19 * 64
// + 22 = 1238, and shifted right by 4 that is 77, the letter M, with four bits left for the next
// round.
std::string FromBase64(const std::string& text) {
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  for (char c : text) {
    const char* at = std::strchr(kBase64, c);
    // strchr also finds the terminating zero, hence the check for 0; padding and line breaks are
    // not in the alphabet and are skipped.
    if (!at || c == 0) continue;
    // acc is not cleared: used bits move up and drop out of the unsigned value, and the mask picks
    // out the byte.
    acc = (acc << 6) | static_cast<unsigned>(at - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// "Attach my picture" and "Send me a copy": the reseller's mail keeps its text lines with the
// picture after them; the customer's copy carries both and names nobody else.
TEST_F(OrderMailSenderTest, RelayReceivesThePictureAndTheCustomersCopy) {
  SmtpRelay relay(Secure(*good_), folder_);
  platform::LogCapture log;
  // A noisy picture compresses badly: it has to shrink to fit.
  platform::RgbImage picture(1600, 2400);
  uint32_t seed = 7;
  // The fixed seed gives the same noise on each run. The 32-bit product wraps around, and the top
  // byte is taken as the sample.
  for (auto& v : picture.rgb) v = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  parvel::OrderMail mail = Mail();
  mail.attachments = {parvel::OrderPicture(picture)};
  mail.copyTo = "kunde@example.org";
  parvel::OrderMailSender sender(Relay(relay.port()), data_.get());
  ASSERT_EQ(sender.Send(mail), OrderMailOutcome::Sent);
  EXPECT_TRUE(log.Contains("Copy of the price request sent to the customer"));
  auto received = relay.Received();
  ASSERT_EQ(received.size(), 2u);
  std::string crlf;
  for (char c : Mail().body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const auto& r : received) {
    EXPECT_EQ(r["content_type"], "multipart/mixed");
    EXPECT_EQ(r["body"], crlf) << "the text's lines as they were";
    ASSERT_EQ(r["attachments"].size(), 1u);
    EXPECT_EQ(r["attachments"][0]["content_type"], "image/jpeg");
    const std::string jpeg = FromBase64(r["attachments"][0]["data"].get<std::string>());
    EXPECT_LE(jpeg.size(), parvel::kMaxOrderPictureBytes);
    const platform::Photo decoded = platform::DecodePhoto(jpeg, "Parvel.jpg", {0, 0, 64});
    EXPECT_GT(decoded.sourceWidth, 0);
    // The ratio is 2 : 3 as in 1600 x 2400, compared by whole-number products (1600 * 3 = 2400 *
    // 2), so the shrunk size has to keep it to the pixel.
    EXPECT_EQ(decoded.sourceWidth * 3, decoded.sourceHeight * 2) << "the picture's shape kept";
  }
  // The two exchanges run side by side: either may end first.
  const bool copyFirst = received[0]["headers"]["To"] == "kunde@example.org";
  const auto& toReseller = received[copyFirst ? 1 : 0];
  const auto& copy = received[copyFirst ? 0 : 1];
  EXPECT_EQ(toReseller["headers"]["To"], "info@haendler.example");
  // These are the envelope recipients, apart from the headers: they decide who gets the copy.
  EXPECT_EQ(copy["rcpt_tos"], nlohmann::json::array({"kunde@example.org"}));
  EXPECT_EQ(copy["headers"]["To"], "kunde@example.org");
  EXPECT_FALSE(copy["headers"].contains("Cc"));
  const std::string raw = FromBase64(copy["raw"].get<std::string>());
  // raw is the whole message, so this covers the headers as well as the text, as far as it stands
  // unencoded.
  EXPECT_EQ(raw.find("haendler.example"), std::string::npos) << "the reseller's address shows nowhere";
  ExpectNoSecret(log);
}

// Every failure is logged and reported as a failure; the password shows up in no log line.
TEST_F(OrderMailSenderTest, RelayFailuresAreLoggedWithoutThePassword) {
  struct Case {
    const char* name;
    SmtpRelayOptions options;
    std::string password;
    std::string to;
  };
  // Each row departs from a working setup in one respect. Default options mean a relay without
  // STARTTLS, where the sender has to give up rather than go on unencrypted.
  const Case cases[] = {
      {"wrong password", Secure(*good_), "not-the-key", "info@haendler.example"},
      {"certificate for another host", Secure(*otherHost_), kPassword, "info@haendler.example"},
      {"relay without STARTTLS", SmtpRelayOptions{}, kPassword, "info@haendler.example"},
      {"rejected recipient", Secure(*good_), kPassword, "closed@haendler.example"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpRelay relay(c.options, folder_);
    platform::LogCapture log;
    auto mail = Mail();
    mail.to = c.to;
    parvel::OrderMailSender sender(Relay(relay.port(), c.password), data_.get());
    EXPECT_EQ(sender.Send(mail), OrderMailOutcome::Failed);
    EXPECT_TRUE(log.Contains("Price request not sent: "));
    // Not contained in the failure line, which reads "not sent", so this does catch a success
    // message.
    EXPECT_FALSE(log.Contains("Price request sent"));
    ExpectNoSecret(log);
    EXPECT_TRUE(relay.Received().empty());
  }
  testing_support::SilentPeer silent;
  platform::LogCapture log;
  auto settings = Relay(silent.port());
  // The peer says nothing, so the total time-out is what ends this send.
  settings.totalTimeout = 500ms;
  EXPECT_EQ(parvel::OrderMailSender(settings, data_.get()).Send(Mail()), OrderMailOutcome::Failed);
  EXPECT_TRUE(log.Contains("Price request not sent: "));
  ExpectNoSecret(log);
  EXPECT_EQ(OutboxCount(), 0u);
}

TEST_F(OrderMailSenderTest, UnusableResellerAddressSendsNothing) {
  SmtpRelay relay(Secure(*good_), folder_);
  // A line break would let the rest of the address become a header of its own, such as Bcc; a
  // display name or a second address is refused too, as is text without an address.
  for (const std::string to :
       {"", "info@haendler.example\r\nBcc: spy@evil.example", "info@haendler.example\n",
        "Händler <info@haendler.example>", "info@haendler.example, b@haendler.example", "keine Adresse"}) {
    SCOPED_TRACE(to);
    // An unusable address ends the send whichever way out is configured, so both rounds expect the
    // same outcome and log line.
    for (bool withRelay : {true, false}) {
      platform::LogCapture log;
      auto mail = Mail();
      mail.to = to;
      parvel::OrderMailSender sender(withRelay ? Relay(relay.port()) : parvel::OrderMailSettings{},
                                     data_.get());
      EXPECT_EQ(sender.Send(mail), OrderMailOutcome::Failed);
      EXPECT_TRUE(log.Contains("Price request not sent: the reseller has no usable e-mail address"));
    }
  }
  EXPECT_TRUE(relay.Received().empty());
  EXPECT_EQ(OutboxCount(), 0u);
}

TEST_F(OrderMailSenderTest, WithoutRelayTheMessageGoesToTheOutbox) {
  platform::LogCapture log;
  parvel::OrderMailSettings settings;
  settings.senderAddress = "anfrage@parvel.example";
  parvel::OrderMailSender sender(settings, data_.get());
  ASSERT_EQ(sender.Send(Mail()), OrderMailOutcome::WrittenToOutbox);
  // A second send at once, possibly within the same second, still has to get a file of its own.
  ASSERT_EQ(sender.Send(Mail()), OrderMailOutcome::WrittenToOutbox);
  EXPECT_EQ(OutboxCount(), 2u);
  const auto file = sender.lastOutboxFile();
  EXPECT_EQ(file.parent_path(), data_->File("outbox"));
  EXPECT_EQ(file.extension(), ".eml");
  EXPECT_TRUE(log.Contains("No mail relay set: price request written to " + file.string()));
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string eml = ss.str();
  for (const char* header :
       {"From: anfrage@parvel.example\r\n", "To: info@haendler.example\r\n",
        "Cc: bestellung@parvel.example\r\n", "X-MC-Subaccount: Parvel\r\n", "Subject: =?UTF-8?B?"})
    EXPECT_NE(eml.find(header), std::string::npos) << header;
}

// The app killed at each point of the outbox write: the next start finds the request in the
// outbox, once and whole, and no temporary file or record left anywhere in the data folder.
TEST_F(OrderMailSenderTest, KilledWhileWritingTheOutboxTheRequestIsKept) {
  parvel::OrderMailSettings settings;
  settings.senderAddress = "anfrage@parvel.example";
  platform::SimulatedDeviceClock clock;
  // A fixed clock makes the file name known beforehand, which the kill point needs: it is made of
  // "write:", the name and then the point.
  clock.SetLocalSeconds(1767225600);
  const std::string name = "price-request-1767225600-1.eml";
  for (const char* point : {":partial", ":written", ":renamed"}) {
    SCOPED_TRACE(point);
    std::filesystem::remove_all(data_->path());
    data_ = std::make_unique<platform::DataFolder>(folder_ / "data");
    // The kill takes down a whole process, so the send runs in a child; the environment variable
    // is set there and does not reach the parent.
    const pid_t child = fork();
    if (child == 0) {
      ::setenv("PARVEL_KILL_AT", ("write:" + name + point).c_str(), 1);
      platform::Registry::Get().log().SetEcho(false);
      parvel::OrderMailSender(settings, data_.get(), &clock).Send(Mail());
      // _exit leaves the child without running the exit handlers and destructors it inherited; its
      // plain exit code then fails the signal check below.
      _exit(3);  // the point was not reached
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    platform::LogCapture log;
    const platform::DataFolder next(folder_ / "data");  // the next start
    // After the rename the request is already in its place and there is nothing to bring back; at
    // the two earlier points one request has to be recovered.
    EXPECT_EQ(parvel::OrderMailSender::KeepInterruptedRequests(next),
              std::string(point) == ":renamed" ? 0 : 1);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(next.path()))
      if (!e.is_directory()) files.push_back(std::filesystem::relative(e.path(), next.path()).string());
    // Comparing the full list rules out leftovers in any subfolder; with a single entry the
    // unspecified order of the iterator does not matter.
    EXPECT_EQ(files, std::vector<std::string>{"outbox/" + name});
    std::ifstream in(next.File("outbox/" + name), std::ios::binary);
    std::stringstream eml;
    eml << in.rdbuf();
    EXPECT_NE(eml.str().find("To: info@haendler.example\r\n"), std::string::npos) << eml.str();
    EXPECT_NE(eml.str().find("Telefon: 123456789"), std::string::npos) << eml.str();
  }
}

// A request on its way through the relay when the app ends is kept in the outbox at the next
// start; one that ended (sent or failed) leaves no record behind.
TEST_F(OrderMailSenderTest, ARequestCutOffOnItsWayEndsInTheOutbox) {
  SmtpRelay relay(Secure(*good_), folder_);
  {
    parvel::OrderMailSender sender(Relay(relay.port()), data_.get());
    ASSERT_EQ(sender.Send(Mail()), OrderMailOutcome::Sent);
    EXPECT_EQ(parvel::OrderMailSender(Relay(relay.port(), "wrong"), data_.get()).Send(Mail()),
              OrderMailOutcome::Failed);
  }
  EXPECT_EQ(parvel::OrderMailSender::KeepInterruptedRequests(*data_), 0);
  EXPECT_EQ(OutboxCount(), 0u);
  {
    // Started and never finished (the relay says nothing): dropped as the app's end drops it.
    testing_support::SilentPeer silent;
    auto delivery = parvel::OrderMailSender(Relay(silent.port()), data_.get()).Start(Mail());
    ASSERT_FALSE(delivery->IsDone());
    // A record exists while the delivery is under way, and dropping the delivery at the end of the
    // block must leave it there.
    ASSERT_FALSE(std::filesystem::is_empty(data_->File("pending")));
  }
  EXPECT_EQ(parvel::OrderMailSender::KeepInterruptedRequests(*data_), 1);
  EXPECT_EQ(OutboxCount(), 1u);
  // The record goes with the recovery; if it stayed, the next start would find the same request
  // again.
  EXPECT_TRUE(std::filesystem::is_empty(data_->File("pending")));
}

// The outbox file names its sender and is dated by the clock that names the file: the phone's.
TEST_F(OrderMailSenderTest, TheOutboxMailHasItsSenderAndThePhonesDate) {
  platform::SimulatedDeviceClock clock;
  clock.SetLocalSeconds(1752575400);  // 2025-07-15 10:30:00 on the phone
  const struct {
    const char* name;
    const char* sender;  // configured; empty: none
    const char* from;
  } cases[] = {
      {"the relay's sender", "anfrage@parvel.example", "From: anfrage@parvel.example\r\n"},
      {"no sender set: the order address", "", "From: bestellung@parvel.example\r\n"},
      {"a sender that is no plain address", "Parvel <a@parvel.example>",
       "From: bestellung@parvel.example\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    parvel::OrderMailSettings settings;
    settings.senderAddress = c.sender;
    parvel::OrderMailSender sender(settings, data_.get(), &clock);
    ASSERT_EQ(sender.Send(Mail()), OrderMailOutcome::WrittenToOutbox);
    std::ifstream in(sender.lastOutboxFile(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string eml = ss.str();
    // Cut after the last header's line end and led by a CRLF, so each header, the first included,
    // can be looked for as a whole line and text in the body cannot match.
    const std::string head = "\r\n" + eml.substr(0, eml.find("\r\n\r\n") + 2);
    // In mail dates -0000 states no time zone: the phone's local time is given without claiming
    // that it is UTC.
    for (const std::string& header :
         {std::string(c.from), std::string("Date: Tue, 15 Jul 2025 10:30:00 -0000\r\n")})
      EXPECT_NE(head.find("\r\n" + header), std::string::npos) << header << " in\n" << head;
    EXPECT_NE(sender.lastOutboxFile().filename().string().find("-1752575400-"), std::string::npos)
        << sender.lastOutboxFile();
  }
}

// What the user is told of each outcome: its own words in every language, and only a mail that
// left is counted as sent.
TEST(OrderMailNotice, EachOutcomeSaysWhatHappened) {
  const struct {
    OrderMailOutcome outcome;
    const char* en;  // the text, in part
    bool left;
    bool closes;
  } cases[] = {
      {OrderMailOutcome::Sent, "has been sent", true, true},
      {OrderMailOutcome::HandedToMailProgram, "Please send the mail that your mail program opened", false,
       true},
      {OrderMailOutcome::WrittenToOutbox, "to be sent later", false, true},
      {OrderMailOutcome::MailProgramFailed, "mail program could not be opened", false, false},
      {OrderMailOutcome::Failed, "could not be sent", false, false},
  };
  platform::Localization loc(std::filesystem::path(PARVEL_CONTENT_DIR) / "localization");
  std::set<std::string> texts;
  for (const auto& c : cases) {
    const parvel::OrderMailNotice n = parvel::NoticeFor(c.outcome);
    SCOPED_TRACE(n.textTerm);
    EXPECT_EQ(n.mailLeft, c.left);
    EXPECT_EQ(n.closesForm, c.closes);
    for (const char* language : {"en", "de"}) {
      ASSERT_TRUE(loc.SetLanguage(language));
      EXPECT_TRUE(loc.Has(n.titleTerm) && loc.Has(n.textTerm)) << language;
      texts.insert(loc.Translate(n.textTerm));
    }
    // The loop ends on German, and the table holds English wording.
    loc.SetLanguage("en");
    EXPECT_NE(loc.Translate(n.textTerm).find(c.en), std::string::npos) << loc.Translate(n.textTerm);
    // Ties the words to the flag both ways: no other outcome may claim that the mail has been
    // sent.
    EXPECT_EQ(loc.Translate(n.textTerm).find("has been sent") != std::string::npos, c.left);
  }
  // Five outcomes in two languages make 10; the set swallows duplicates, so one shared text would
  // leave 9.
  EXPECT_EQ(texts.size(), 2 * std::size(cases)) << "every outcome has words of its own";
}

TEST_F(OrderMailSenderTest, IncompleteRelaySettingsFail) {
  platform::LogCapture log;
  auto settings = Relay(25);
  // With the rest filled in, this is a half-configured relay, which counts as a failure and does
  // not fall back to the outbox.
  settings.smtpPassword.clear();
  EXPECT_EQ(parvel::OrderMailSender(settings, data_.get()).Send(Mail()), OrderMailOutcome::Failed);
  EXPECT_TRUE(log.Contains("Price request not sent: the mail relay settings lack smtpPassword"));
}

// The settings come from the file, the environment wins, and the port defaults to 587.
TEST(OrderMailSettings, FromFileAndEnvironment) {
  auto folder = platform::DataFolder::MakeTemporary("mailsettings");
  std::ofstream(folder / "settings.json") << R"({"OrderMailSettings": {"senderAddress": "a@parvel.example",
      "smtpHost": "smtp.relay.example", "smtpUser": "parvel", "smtpPassword": "from-file"}})";
  platform::DeploymentSettings deployment;
  deployment.LoadFile(folder / "settings.json");
  // The variable is the key in capitals with PARVEL_ in front and an underscore for the dot. It
  // holds for the whole process, so it is removed right after reading, before the empty settings
  // are read below.
  setenv("PARVEL_ORDERMAILSETTINGS_SMTPPASSWORD", "from-env", 1);
  auto s = parvel::OrderMailSettings::FromDeployment(deployment);
  unsetenv("PARVEL_ORDERMAILSETTINGS_SMTPPASSWORD");
  EXPECT_EQ(s.senderAddress, "a@parvel.example");
  EXPECT_EQ(s.smtpHost, "smtp.relay.example");
  EXPECT_EQ(s.smtpUser, "parvel");
  EXPECT_EQ(s.smtpPassword, "from-env");
  EXPECT_EQ(s.smtpPort, 587);
  EXPECT_TRUE(s.hasRelay());
  EXPECT_FALSE(parvel::OrderMailSettings::FromDeployment(platform::DeploymentSettings{}).hasRelay());
  std::filesystem::remove_all(folder);
}

// Every number the mail, the HTTP client and the reseller download read from the settings is
// refused naming its key when it is not a whole number in its range: a port that only starts
// with one, a time-out with a unit, a time-out of zero or less (every send would fail at once),
// a value past what an int holds (once quietly the default).
TEST(OrderMailSettings, EveryNumericSettingIsRefusedNamingItsKey) {
  struct Case {
    const char* key;
    const char* value;
    const char* says;
  };
  const Case cases[] = {
      {"OrderMailSettings.smtpPort", "26060junk", "is not a whole number (it takes 1 to 65535)"},
      {"OrderMailSettings.smtpPort", "26060.9", "is not a whole number"},
      {"OrderMailSettings.smtpPort", "65536", "is outside 1 to 65535"},
      {"OrderMailSettings.totalTimeoutMs", "5000ms", "is not a whole number (it takes 1 to 3600000)"},
      {"OrderMailSettings.totalTimeoutMs", "0", "is outside 1 to 3600000"},
      {"OrderMailSettings.totalTimeoutMs", "-5", "is outside 1 to 3600000"},
      {"OrderMailSettings.connectTimeoutMs", "99999999999", "is outside 1 to 3600000"},
      {"Http.connectTimeoutMs", "10s", "is not a whole number"},
      {"Http.totalTimeoutMs", "0", "is outside 1 to 3600000"},
      {"Http.maxBodyBytes", "-1", "is outside 1 to 1073741824"},
      {"Resellers.cacheResellersForDays", "5.5", "is not a whole number (it takes 0 to 3650)"},
      {"Resellers.maxDownloadBytes", "0", "is outside 1 to 1073741824"},
  };
  // The three readers run in turn, so a case need not say which of them owns its key; keys left
  // unset take their defaults and must not throw.
  const auto readAll = [](const platform::DeploymentSettings& s) {
    parvel::OrderMailSettings::FromDeployment(s);
    platform::ReadHttpSettings(s);
    parvel::ResellerFileProvider().ReadSettings(s);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    platform::DeploymentSettings s;
    s.Set(c.key, c.value);
    try {
      readAll(s);
      ADD_FAILURE() << "taken";
    } catch (const platform::SettingError& e) {
      EXPECT_EQ(e.key(), c.key);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  platform::DeploymentSettings s;
  // 1 lies in the range of every key listed, so this shows that the refusals came from the values
  // and not from the keys.
  for (const auto& c : cases) s.Set(c.key, "1");
  EXPECT_NO_THROW(readAll(s));
}

}  // namespace
