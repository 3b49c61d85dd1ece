/*
 * Sends mail through a local test relay and checks both the client's result and what the relay
 * received. The fixture creates one CA and two server certificates for the whole suite, plus a
 * fresh folder for each test. Secure sets up the relay's side and Settings the client's side, with
 * matching credentials, so a test changes just the part it wants to fail. Further tests measure
 * the time-outs, and the last one composes messages without any relay.
 */
#include "platform/net/smtp_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/smtp_relay.h"
#include "support/test_ca.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SmtpRelay;
using testing_support::SmtpRelayOptions;

const char* kUser = "parvel-app";
const char* kPassword = "s3cret-relay-key";

class SmtpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca_ = new testing_support::TestCa();
    // This certificate names the address that Settings connects to. The other one below names a
    // different host but has the same issuer, so only the host check can reject it.
    good_ = new testing_support::TestCa::Server(ca_->Issue("relay", "IP:127.0.0.1"));
    otherHost_ = new testing_support::TestCa::Server(ca_->Issue("other", "DNS:relay.example.org"));
  }
  static void TearDownTestSuite() {
    delete good_;
    delete otherHost_;
    delete ca_;
  }
  void SetUp() override { folder_ = platform::DataFolder::MakeTemporary("smtp"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  SmtpRelayOptions Secure(const testing_support::TestCa::Server& cert) const {
    // Filled by position: certificate, key, user, password, then the recipient that the relay
    // turns down. The order must follow the fields of SmtpRelayOptions.
    return {cert.certificate, cert.key, kUser, kPassword, "blocked@example.org"};
  }
  platform::SmtpSettings Settings(int port, const std::string& password = kPassword) const {
    platform::SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.user = kUser;
    s.password = password;
    // Short limits keep a test from hanging when the relay does not answer; tests about timing
    // lower or replace the total.
    s.connectTimeout = 2s;
    s.totalTimeout = 3s;
    s.caBundle = ca_->caCertificate();
    return s;
  }
  static platform::MailMessage Message() {
    platform::MailMessage m;
    m.from = "requests@parvel.test";
    m.to = {"reseller@example.org"};
    m.cc = {"orders@parvel.test"};
    m.extraHeaders = {{"X-MC-Subaccount", "Parvel"}};
    // Non-ASCII and longer than a header line should be, so it has to be encoded and folded, and
    // must still come back as one string.
    m.subject = "Preisanfrage für Markise Größe 250x125 – bitte um ein Angebot mit Montage und Lieferung";
    // The body gathers the awkward cases: a lone dot, a line starting with two dots, blanks before
    // a line break, both kinds of line break, equals signs, a long line with multi-byte
    // characters, and no line break at the end.
    m.body =
        "Grüße aus Köln,\n.\n..beginnt mit Punkten\nZeile mit Leerzeichen am Ende   \r\n=Gleich=\r\n"
        "Eine sehr lange Zeile, die weit über sechsundsiebzig Zeichen hinausgeht, damit weiche Umbrüche "
        "nötig "
        "werden: äöüß€😀\nEnde";
    return m;
  }

  static testing_support::TestCa* ca_;
  static testing_support::TestCa::Server* good_;
  static testing_support::TestCa::Server* otherHost_;
  std::filesystem::path folder_;
};
testing_support::TestCa* SmtpClientTest::ca_ = nullptr;
testing_support::TestCa::Server* SmtpClientTest::good_ = nullptr;
testing_support::TestCa::Server* SmtpClientTest::otherHost_ = nullptr;

// Turns both kinds of line break into CRLF. A CR directly before LF is skipped and the LF then
// writes the pair, so "a\nb\r\nc" becomes "a\r\nb\r\nc" with nothing doubled. A CR that stands
// alone is kept.
std::string Crlf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n')
      out += "\r\n";
    else
      out += text[i];
  }
  return out;
}

// The relay's own MIME parser gets back every header and the body byte for byte.
TEST_F(SmtpClientTest, AcceptedMessageArrivesIntact) {
  SmtpRelay relay(Secure(*good_), folder_);
  auto message = Message();
  auto result = platform::SmtpClient(Settings(relay.port())).Send(message);
  ASSERT_TRUE(result.sent) << result.error;
  EXPECT_TRUE(result.error.empty());

  auto received = relay.Received();
  ASSERT_EQ(received.size(), 1u);
  const auto& r = received[0];
  EXPECT_EQ(r["mail_from"], "requests@parvel.test");
  // The envelope lists the Cc address after the To address: a Cc header alone would not get the
  // mail delivered there.
  EXPECT_EQ(r["rcpt_tos"], nlohmann::json({"reseller@example.org", "orders@parvel.test"}));
  EXPECT_EQ(r["headers"]["From"], "requests@parvel.test");
  EXPECT_EQ(r["headers"]["To"], "reseller@example.org");
  EXPECT_EQ(r["headers"]["Cc"], "orders@parvel.test");
  EXPECT_EQ(r["headers"]["X-MC-Subaccount"], "Parvel");
  EXPECT_EQ(r["headers"]["Subject"], message.subject);
  EXPECT_EQ(r["content_type"], "text/plain");
  EXPECT_EQ(r["charset"], "utf-8");
  // Mail lines end in CRLF, so the text sent is normalised before comparing.
  EXPECT_EQ(r["body"], Crlf(message.body));
}

// Each refusal fails the send with a reason; nothing is delivered and the password is not echoed.
TEST_F(SmtpClientTest, FailuresAreReportedAndNothingIsDelivered) {
  struct Case {
    const char* name;
    SmtpRelayOptions options;
    std::string password;
    std::vector<std::string> to;
  };
  // The failures come at different stages: login, certificate check, the missing STARTTLS offer,
  // and the recipient. Default options carry no certificate, so in that case the client has to
  // give up rather than go on unencrypted.
  const Case cases[] = {
      {"wrong password", Secure(*good_), "wrong-password", {"reseller@example.org"}},
      {"certificate for another host", Secure(*otherHost_), kPassword, {"reseller@example.org"}},
      {"relay without STARTTLS", SmtpRelayOptions{}, kPassword, {"reseller@example.org"}},
      {"rejected recipient", Secure(*good_), kPassword, {"blocked@example.org"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpRelay relay(c.options, folder_);
    auto message = Message();
    message.to = c.to;
    auto result = platform::SmtpClient(Settings(relay.port(), c.password)).Send(message);
    EXPECT_FALSE(result.sent);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.error.find(kPassword), std::string::npos);
    EXPECT_TRUE(relay.Received().empty());
  }
}

TEST_F(SmtpClientTest, WrongPasswordIsRefusedWith535) {
  SmtpRelay relay(Secure(*good_), folder_);
  auto result = platform::SmtpClient(Settings(relay.port(), "wrong")).Send(Message());
  EXPECT_FALSE(result.sent);
  // 535 is the SMTP reply for rejected credentials; it must reach the caller as a number, not only
  // inside the error text.
  EXPECT_EQ(result.responseCode, 535);
}

TEST_F(SmtpClientTest, SilentRelayTimesOut) {
  testing_support::SilentPeer peer;
  auto settings = Settings(peer.port());
  // Below the fixture's 3 s, so the wait for a peer that says nothing ends early.
  settings.totalTimeout = 500ms;
  auto result = platform::SmtpClient(settings).Send(Message());
  EXPECT_FALSE(result.sent);
  EXPECT_FALSE(result.error.empty());
}

// A relay that takes the message and never answers: each poll returns at once, and the whole
// exchange ends within its total time-out, not later.
TEST_F(SmtpClientTest, SubmissionNeverBlocksAndHoldsItsTotalTimeOut) {
  auto options = Secure(*good_);
  options.hangAfterData = true;
  SmtpRelay relay(options, folder_);
  auto settings = Settings(relay.port());
  settings.totalTimeout = 1500ms;
  const auto start = std::chrono::steady_clock::now();
  auto submission = platform::SmtpClient(settings).Start(Message());
  std::chrono::steady_clock::duration longestPoll{};
  int polls = 0;
  while (true) {
    const auto before = std::chrono::steady_clock::now();
    const bool done = submission->IsDone();
    // Only the call to IsDone is timed, not the sleep, so one blocking poll shows up even if the
    // total time is right.
    longestPoll = std::max(longestPoll, std::chrono::steady_clock::now() - before);
    ++polls;
    if (done) break;
    std::this_thread::sleep_for(5ms);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(submission->result().sent);
  EXPECT_NE(submission->result().error.find("Timed out"), std::string::npos) << submission->result().error;
  // The lower bound shows that the time-out itself ended the exchange and not some earlier error;
  // the upper one leaves a second for slow machines.
  EXPECT_GE(took, 1500ms);
  EXPECT_LT(took, 2500ms);
  EXPECT_LT(longestPoll, 200ms);
  // With 5 ms sleeps, 1500 ms allows up to about 300 polls. More than 20 shows that the loop kept
  // running, with ample room for a busy machine.
  EXPECT_GT(polls, 20);

  // The blocking form keeps the same bound.
  const auto again = std::chrono::steady_clock::now();
  EXPECT_FALSE(platform::SmtpClient(settings).Send(Message()).sent);
  EXPECT_LT(std::chrono::steady_clock::now() - again, 2500ms);
}

// Outside text must never become a second header or a second recipient.
TEST(ComposeMimeMessage, RefusesAddressesAndHeadersThatWouldInject) {
  // A valid message serves as the base. Each case below changes one thing in a copy, so an
  // exception can come only from that change.
  platform::MailMessage ok;
  ok.from = "a@parvel.test";
  ok.to = {"b@example.org"};
  EXPECT_NO_THROW(platform::ComposeMimeMessage(ok));
  const std::vector<std::string> badAddresses = {"",
                                                 "b@example.org\r\nBcc: x@y.z",
                                                 "b@example.org\n",
                                                 "Name <b@example.org>",
                                                 "b@example.org, c@example.org",
                                                 "b c@example.org",
                                                 "\"q\"@example.org",
                                                 "b@",
                                                 "@example.org",
                                                 "b@exa mple.org",
                                                 "b@-example.org",
                                                 "b..c@example.org"};
  for (const auto& bad : badAddresses) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(platform::IsPlainMailAddress(bad));
    auto m = ok;
    m.to = {bad};
    EXPECT_THROW(platform::ComposeMimeMessage(m), std::invalid_argument);
  }
  // In turn: a line break in the value, a blank in the name, a Bcc passed off as an extra header,
  // and an empty name.
  for (const auto& header : std::vector<std::pair<std::string, std::string>>{
           {"X-A", "v\r\nBcc: x@y.z"}, {"X A", "v"}, {"Bcc", "x@y.z"}, {"", "v"}}) {
    auto m = ok;
    m.extraHeaders = {header};
    EXPECT_THROW(platform::ComposeMimeMessage(m), std::invalid_argument) << header.first;
  }
  auto m = ok;
  // Unlike addresses and extra headers, a subject with a line break is not refused: composing
  // succeeds, and the break must not start a new header line.
  m.subject = "Hallo\r\nBcc: x@y.z";
  std::string text = platform::ComposeMimeMessage(m);
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_TRUE(platform::IsPlainMailAddress("o'neil+tag@sub.example.org"));
  // An address literal in brackets is accepted as the domain.
  EXPECT_TRUE(platform::IsPlainMailAddress("x@[127.0.0.1]"));
}

}  // namespace
