/*
 * Checks the text helpers behind a price request: the patterns and rules that judge a user's
 * e-mail address and phone number, the decision the send button takes from them, and the composing
 * of the mail and its mailto link. Most tests walk a table of inputs and expected results, so a
 * new rule usually means a new row. The mail tests share a fixture that writes a small English
 * string table to a temporary folder, which keeps the expected bodies independent of the shipped
 * translations.
 */
#include "resellers/order_mail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "resellers/reseller_model.h"

namespace {

using parvel::IsEmail;
using parvel::IsPhone;

// The patterns are the form's quoted ones; only the two .NET conditions are spelled for PCRE2.
TEST(OrderMailPatterns, KeepTheQuotedPatterns) {
  // The raw string needs the RE delimiter because the pattern itself contains a parenthesis
  // followed by a quote, which would end a plain raw string early.
  const std::string quotedEmail =
      R"RE(^(?(")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@))(?(\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-\w]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)RE";
  // The length guards the quoted literal against a slip in copying before the two edits below
  // change it.
  ASSERT_EQ(quotedEmail.size(), 191u);
  std::string pcre = quotedEmail;
  // .NET reads an expression in the condition of (?(...)yes|no) as a lookahead, while PCRE2 wants
  // the lookahead written out. The replaced texts are 5 and 6 characters long. If either is not
  // found, find returns npos and replace throws, so the test fails rather than comparing a
  // half-edited pattern.
  pcre.replace(pcre.find("(?(\")"), 5, "(?(?=\")");
  pcre.replace(pcre.find("(?(\\[)"), 6, "(?(?=\\[)");
  EXPECT_EQ(pcre, parvel::kEmailPattern);
  // Only the length of the phone pattern is pinned here; its behaviour is covered by the IsPhone
  // table.
  EXPECT_EQ(std::string(parvel::kPhonePattern).size(), 201u);
}

TEST(IsEmail, TableOfAddresses) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"anna.schmidt@example.de", true},
      {"a@b.co", true},
      {"o'neil+angebot@mail.example.org", true},
      {"max_mustermann99@sub.domain.example", true},
      {"jürgen@example.de", true},  // \w is Unicode in the local part
      {"x-y@[192.168.0.1]", true},
      {"\"quoted name\"@example.com", true},
      {"\"quoted\rname\"@example.com", false},  // a CR inside the quotes would reach a header
      {"\"quoted\x01name\"@example.com", false},
      {"Anna@example.de", false},  // a capital first letter
      {"anna@example.DE", false},  // capitals in the final label
      {"anna@Example.de", false},
      {"anna..b@example.de", false},
      {".anna@example.de", false},
      {"anna.@example.de", false},
      {"anna@example", false},
      {"anna@example.d", false},
      {"anna@-example.de", false},
      {"anna example@example.de", false},
      {"anna@example.de\n", false},  // "$" must not match before a final line feed
      {"anna@example.de\r\nBcc: x@y.de", false},
      {"\"a\\\"@example.com", false},  // closing quote escaped
      {"", false},
      {"anna@exa\xFFmple.de", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsEmail(c.text), c.ok) << c.text;
}

// The two columns differ in what they count. IsPhone accepts seven digits spread over separators
// and surrounding words, while HasNineDigitsInARow wants an unbroken run: "+49 221 12345678" has
// 13 digits but a longest run of 8, so it is true, then false.
TEST(IsPhone, TableOfNumbers) {
  struct Case {
    const char* text;
    bool phone;
    bool nine;
  };
  const Case cases[] = {
      {"123456789", true, true},
      {"+49 221 12345678", true, false},
      {"+49 221 123456789", true, true},
      {"0221 12 34 56 78", true, false},
      {"0221-123-4567", true, false},
      {"1234567", true, false},
      {"Ruf an: 1234567 bitte", true, false},
      {"+1-555-123-4567", true, false},
      {"0049221123456789", true, true},
      {"123456", false, false},
      {"12 34 56", false, false},
      {"", false, false},
      {"telefon", false, false},
      {"١٢٣٤٥٦٧٨٩", false, false},  // Arabic-Indic digits: \d matches, [0-9] does not
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPhone(c.text), c.phone) << c.text;
    EXPECT_EQ(parvel::HasNineDigitsInARow(c.text), c.nine) << c.text;
  }
}

TEST(DimensionText, HalvesToEvenAndLeavesOutZeros) {
  struct Case {
    platform::Vec3 size;
    const char* text;
  };
  // Sizes are in metres and the text is in whole centimetres. 0.625 and 0.875 are exact in binary,
  // so they give true halves: 62.5 goes to the even 62 and 87.5 to the even 88, while 62.51 rounds
  // up to 63. A zero first size keeps the separator after it, giving "x200x100", but a zero last
  // size drops its own.
  const Case cases[] = {
      {{2.5f, 1.25f, 0.3f}, "250x125x30"},
      {{0.625f, 1.f, 0.5f}, "62x100x50"},
      {{0.6251f, 1.f, 0.5f}, "63x100x50"},
      {{0.875f, 1.f, 0.f}, "88x100"},
      {{3.f, 2.f, 0.f}, "300x200"},
      {{0.f, 2.f, 1.f}, "x200x100"},
      {{0.f, 0.f, 0.f}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(parvel::DimensionText(c.size), c.text);
}

TEST(MyEscapeURL, BlanksBecomePercentTwentyAndPlusStaysAPlus) {
  EXPECT_EQ(parvel::MyEscapeURL("Größe 2 + 3\n"), "Gr%C3%B6%C3%9Fe%202%20%2B%203%0A");
  // The empty second field is the cc, and the expected link shows that an empty cc adds no
  // parameter at all.
  parvel::OrderMail mail{"info@haendler.example", "", "Preis anfrage", "a b&c=d"};
  const std::string link = parvel::MailtoLink(mail);
  EXPECT_EQ(link, "mailto:info@haendler.example?subject=Preis%20anfrage&body=a%20b%26c%3Dd");
  // Mail programs need not turn a plus back into a blank, so one left in the link could appear in
  // the user's text.
  EXPECT_EQ(link.find('+'), std::string::npos);
  mail.to = "x&body=evil@haendler.example";
  // Ampersand and equals sign in the address are escaped while the @ stays, so the address cannot
  // add a parameter to the link. Calling rfind with position 0 tests only the start of the string.
  EXPECT_EQ(parvel::MailtoLink(mail).rfind("mailto:x%26body%3Devil@haendler.example?", 0), 0u);
}

// The send button's table, with the cases the form must get right.
TEST(DecidePriceRequest, Table) {
  using D = parvel::PriceRequestDecision;
  struct Case {
    bool reseller;
    const char* email;
    const char* phone;
    bool consent;
    D decision;
  };
  // One usable contact is enough, but a filled field that fails its check is not excused by the
  // other: a good address with the 8 digits of "0221 12 34" sends nothing. A correctable address
  // raises its alert even when consent is missing, so that check comes before consent.
  const Case cases[] = {
      {false, "anna@example.de", "", true, D::MarkResellerInvalid},
      {true, "anna@example.de", "", true, D::Send},
      {true, "", "123456789", true, D::Send},
      {true, "anna@example.de", "0221 12 34 56 78", true, D::Send},  // the digits count, not the blanks
      {true, "anna@example.de", "0221 12 34", true, D::Nothing},
      {true, "", "0221 123456 ext 7", true, D::Nothing},
      {true, "Anna@example.de", "", true, D::ShowEmailAlert},
      {true, "Anna@example.de", "123456789", false, D::ShowEmailAlert},
      {true, "anna@example.de", "", false, D::Nothing},
      {true, "", "", true, D::Nothing},
      {true, "anna@example.de", "+49221123456789", true, D::Send},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parvel::DecidePriceRequest(c.reseller, c.email, c.phone, c.consent), c.decision)
        << c.email << " / " << c.phone << " / " << c.consent;
}

// The contact rules as users meet them: an address in capitals is offered in lower case; a phone
// number is written as people write it and judged on its digits; every refusal has its words.
TEST(ContactRules, Table) {
  using P = parvel::ContactProblem;
  struct Case {
    const char* email;
    P problem;
    const char* offer;
  };
  // EmailUpperCase really means that trimming and lower-casing would make the address pass, so it
  // also covers a mere trailing blank. The offer is empty for the other outcomes. An empty field
  // is no problem here, because whether some contact was given is decided elsewhere.
  const Case emails[] = {
      {"", P::None, ""},
      {"kunde@example.com", P::None, ""},
      {"Kunde@example.com", P::EmailUpperCase, "kunde@example.com"},
      {"KUNDE@EXAMPLE.COM", P::EmailUpperCase, "kunde@example.com"},
      {" kunde@Example.de ", P::EmailUpperCase, "kunde@example.de"},
      {"kunde@example.com ", P::EmailUpperCase, "kunde@example.com"},  // a blank the keyboard left
      {"Müller@Beispiel.de", P::EmailUpperCase, "müller@beispiel.de"},
      {"kunde", P::EmailNotAnAddress, ""},
      {"Kunde@@example.com", P::EmailNotAnAddress, ""},
      {"Kunde\r\n@example.com", P::EmailNotAnAddress, ""},
  };
  for (const auto& c : emails) {
    EXPECT_EQ(parvel::EmailProblem(c.email), c.problem) << c.email;
    EXPECT_EQ(parvel::LowerCaseEmailOffer(c.email), c.offer) << c.email;
  }
  // Nine digits are the least that pass: "089123456" is accepted and the seven of "089 12 34" are
  // not. Separators alone count as too short, since each character is allowed. A forbidden
  // character is reported even when there are enough digits.
  const struct {
    const char* phone;
    P problem;
  } phones[] = {
      {"", P::None},
      {"089123456", P::None},
      {"089 12 34 56 78", P::None},
      {"+49 89 1234567", P::None},
      {"(089) 123-4567", P::None},
      {"089/123 45 67", P::None},
      {"089.123.45.67", P::None},
      {" +43 662 123456", P::None},
      {"0049-89-1234567", P::None},
      {"089 12 34", P::PhoneTooShort},
      {"+49", P::PhoneTooShort},
      {"()-/ .", P::PhoneTooShort},
      {"089 1234567 ext 5", P::PhoneCharacters},
      {"089+1234567", P::PhoneCharacters},  // a plus only in front
      {"089 123456\n7", P::PhoneCharacters},
      {"０８９１２３４５６７", P::PhoneCharacters},  // full-width digits are not ASCII ones
  };
  for (const auto& c : phones) EXPECT_EQ(parvel::PhoneProblem(c.phone), c.problem) << c.phone;

  // Each refusal has words of its own, in every language.
  platform::Localization loc(std::filesystem::path(PARVEL_CONTENT_DIR) / "localization");
  std::set<std::string> words;
  for (P p : {P::EmailNotAnAddress, P::EmailUpperCase, P::PhoneCharacters, P::PhoneTooShort}) {
    // The term is passed on as a pointer just below, so a null has to end the test here.
    ASSERT_NE(parvel::ProblemTerm(p), nullptr);
    for (const char* language : {"en", "de"}) {
      ASSERT_TRUE(loc.SetLanguage(language));
      EXPECT_TRUE(loc.Has(parvel::ProblemTerm(p))) << parvel::ProblemTerm(p) << " in " << language;
      words.insert(loc.Translate(parvel::ProblemTerm(p)));
    }
  }
  // Four problems in two languages make 8 texts; any two that were equal would collapse in the set
  // and lower the count.
  EXPECT_EQ(words.size(), 8u);
  // A caller has to check for null before translating, because None has no term.
  EXPECT_EQ(parvel::ProblemTerm(P::None), nullptr);
}

class OrderMailCompose : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = platform::DataFolder::MakeTemporary("loc");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Localization is given the folder.
    std::ofstream(folder_ / "en.json") << R"({
      "PRICE_REQUEST_SIZE": "Size", "REQUEST_EMAIL_SUBJECT": "Price request",
      "REQUEST_EMAIL_BODY": "P={[product]} C={[color]} S={[size]} T={[phone]} E={[email]}",
      "EMAIL_ORDDER_CC": "orders@parvel.example", "T_AWNING": "Awning", "T_LUX": "Lux 300",
      "T_FRAME": "Frame", "T_WHITE": "White", "T_FABRIC": "Fabric", "T_RED": "Red",
      "WIDTH": "Width", "HEIGHT": "Height", "SIZE_SOURCE_LINE": "{[title]}: {[size]} cm, {[source]}",
      "SIZE_SOURCE_MEASURED": "measured", "SIZE_SOURCE_TYPED": "as typed",
      "T_EXTEND": "Extension", "MAIL_MOVEMENT_LINE": "{[title]}: {[value]} %",
      "MAIL_SUN_LINE": "Sun study: {[date]} {[time]}"})";
    loc_ = std::make_unique<platform::Localization>(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
  std::unique_ptr<platform::Localization> loc_;
};

TEST_F(OrderMailCompose, FillsTheNamedParameters) {
  parvel::OrderProduct product{"T_AWNING", "T_LUX", {2.5f, 1.25f, 0.f}, {{"T_FRAME", "T_WHITE"}}};
  // Each colour starts with its own line feed, which is why the body below breaks the line right
  // after "C=".
  EXPECT_EQ(parvel::ColorText(product.colors, *loc_), "\nFrame:White");
  // This variant carries bold tags for display; the mail body uses the plain texts.
  EXPECT_EQ(parvel::SizeAndColorText(product, *loc_), "Size: <b>250x125</b>\nFrame:<b>White</b>");
  EXPECT_EQ(parvel::ProductText(product, *loc_), "Awning Lux 300");
  product.colors.push_back({"T_FABRIC", "T_RED"});
  parvel::ResellerModel reseller;
  reseller.email = "info@haendler.example";
  // A user's text that looks like a parameter stays as typed.
  auto mail = parvel::ComposeOrderMail(product, reseller, "{[product]}", "", *loc_);
  EXPECT_EQ(mail.to, "info@haendler.example");
  // The copy address comes from the string table, not from the reseller.
  EXPECT_EQ(mail.cc, "orders@parvel.example");
  EXPECT_EQ(mail.subject, "Price request");
  // The lines of the body stand as they are; where each size comes from follows them.
  EXPECT_EQ(mail.body,
            "P=Lux 300 C=\nFrame:White\nFabric:Red S=250x125 T={[product]} E=\n\n"
            "Width: 250 cm, measured\nHeight: 125 cm, measured");
  // The flags go by dimension, so index 0 changes the width line alone. The third size is zero and
  // gets no line.
  product.sizeTyped[0] = true;
  EXPECT_EQ(parvel::SizeSourceText(product, *loc_), "Width: 250 cm, as typed\nHeight: 125 cm, measured");
}

// The movements and the sun study follow the size lines; a product without them adds nothing.
TEST_F(OrderMailCompose, MovementsAndSunStudyFollowTheLines) {
  parvel::OrderProduct product{"T_AWNING", "T_LUX", {2.5f, 0.f, 0.f}, {{"T_FRAME", "T_WHITE"}}};
  parvel::ResellerModel reseller;
  reseller.email = "info@haendler.example";
  // The body is kept before the study data is added, so the last check can show that the rest of
  // the mail is unchanged.
  const std::string plain = parvel::ComposeOrderMail(product, reseller, "", "a@b.example", *loc_).body;
  EXPECT_EQ(parvel::StudyText(product, *loc_), "");
  // Values are fractions: 0.754 becomes 75 % and 2.0 is held at 100 %. Two movements with the same
  // title keep a line each.
  product.movements = {{"T_EXTEND", 0.754f}, {"T_EXTEND", 2.f}};
  product.sunDateTime = "2025-06-21 17:00:00";
  // The time loses its seconds, and the text has no leading break; ComposeOrderMail puts the blank
  // line in front.
  EXPECT_EQ(parvel::StudyText(product, *loc_),
            "Extension: 75 %\nExtension: 100 %\nSun study: 2025-06-21 17:00");
  EXPECT_EQ(parvel::ComposeOrderMail(product, reseller, "", "a@b.example", *loc_).body,
            plain + "\n\nExtension: 75 %\nExtension: 100 %\nSun study: 2025-06-21 17:00");
}

}  // namespace
