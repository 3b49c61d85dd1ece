/*
 * Checks the contact details a customer typed and composes the price-request mail for a reseller.
 * The check functions name a problem and its hint term, and DecidePriceRequest combines them into
 * the next step. ComposeOrderMail fills the translated body from the text builders, and MailtoLink
 * turns the finished mail into a link. The functions keep no state apart from the compiled
 * patterns.
 */
#include "resellers/order_mail.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/net/http_client.h"
#include "platform/services/localization.h"
#include "platform/text/numbers.h"
#include "platform/text/regex.h"
#include "platform/text/unicode.h"
#include "resellers/reseller_model.h"

namespace parvel {

const char* const kEmailPattern =
    R"RE(^(?(?=")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@))(?(?=\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-\w]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)RE";

const char* const kPhonePattern =
    R"RE(((?:\+|00)[17](?: |\-)?|(?:\+|00)[1-9]\d{0,2}(?: |\-)?|(?:\+|00)1\-\d{3}(?: |\-)?)?(0\d|\([0-9]{3}\)|[1-9]{0,3})(?:((?: |\-)[0-9]{2}){4}|((?:[0-9]{2}){4})|((?: |\-)[0-9]{3}(?: |\-)[0-9]{4})|([0-9]{7})))RE";

namespace {
const platform::Regex& EmailRegex() {
  // Compiled at the first call and then reused.
  static const platform::Regex regex(kEmailPattern, platform::Regex::kDollarEndOnly);
  return regex;
}
const platform::Regex& PhoneRegex() {
  static const platform::Regex regex(kPhonePattern, platform::Regex::kDollarEndOnly);
  return regex;
}
const platform::Regex& NineDigitsRegex() {
  static const platform::Regex regex("[0-9]{9}");
  return regex;
}
}  // namespace

bool IsEmail(std::string_view text) {
  // The pattern's quoted local part takes any character; a line break or another control
  // character in an address would reach a mail header, so none passes.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return EmailRegex().Search(text);
}
bool IsPhone(std::string_view text) {
  // The pattern has no anchors, so a number inside longer text is enough.
  return PhoneRegex().Search(text);
}
bool HasNineDigitsInARow(std::string_view phone) {
  return NineDigitsRegex().Search(phone);
}

ContactProblem EmailProblem(std::string_view email) {
  if (email.empty() || IsEmail(email)) return ContactProblem::None;
  return LowerCaseEmailOffer(email).empty() ? ContactProblem::EmailNotAnAddress
                                            : ContactProblem::EmailUpperCase;
}

ContactProblem PhoneProblem(std::string_view phone) {
  if (phone.empty()) return ContactProblem::None;
  // Separators are dropped, so the nine digits in a row asked for below are simply nine digits in
  // all: "+12 (0) 345-678" leaves 120345678 and passes.
  std::string digits;
  for (size_t i = 0; i < phone.size(); ++i) {
    const char c = phone[i];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '+') {
      // Only as the first mark of the number.
      if (phone.find_first_not_of(' ') != i) return ContactProblem::PhoneCharacters;
    } else if (c != ' ' && c != '-' && c != '/' && c != '.' && c != '(' && c != ')') {
      return ContactProblem::PhoneCharacters;
    }
  }
  return HasNineDigitsInARow(digits) ? ContactProblem::None : ContactProblem::PhoneTooShort;
}

// Returns a translation key, or null when there is no problem, so callers must test it before
// translating.
const char* ProblemTerm(ContactProblem problem) {
  switch (problem) {
    case ContactProblem::None:
      return nullptr;
    case ContactProblem::EmailNotAnAddress:
      return "EMAIL_INVALID_HINT";
    case ContactProblem::EmailUpperCase:
      return "EMAIL_LOWER_CASE_HINT";
    case ContactProblem::PhoneCharacters:
      return "PHONE_CHARACTERS_HINT";
    case ContactProblem::PhoneTooShort:
      return "PHONE_TOO_SHORT_HINT";
  }
  return nullptr;
}

std::string LowerCaseEmailOffer(std::string_view email) {
  const size_t first = email.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = email.find_last_not_of(" \t");
  const std::string lower = platform::LowerCase(email.substr(first, last - first + 1));
  // An empty result means there is nothing to offer: the text was already in this form, or is
  // still no address. Blanks around a valid address are reason enough for an offer.
  if (lower == email || !IsEmail(lower)) return {};
  return lower;
}

std::string DimensionText(const platform::Vec3& size) {
  // Whole centimetres, with halves going to the even neighbour: 0.125 m gives 12, 0.375 m gives
  // 38. A dimension that rounds to 0 is left out, so 1.2 by 0 by 0.8 m reads "120x80".
  auto cm = [](float metres) { return static_cast<long long>(platform::RoundHalfToEven(metres * 100.f)); };
  const long long w = cm(size.x), h = cm(size.y), d = cm(size.z);
  std::string text;
  if (w > 0) text += std::to_string(w);
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "x" + std::string.
  if (h > 0) (text += 'x') += std::to_string(h);
  if (d > 0) (text += 'x') += std::to_string(d);
  return text;
}

std::string MyEscapeURL(const std::string& text) {
  std::string escaped = platform::EscapeUrlForm(text);
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    // Form escaping writes a space as + and a real plus as %2B, so each + left here stands for a
    // space. Mail programs may show + literally in a mailto link, hence %20: "a b+c" becomes
    // "a%20b%2Bc".
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

std::string ColorText(const std::vector<OrderColorChoice>& colors, const platform::Localization& loc) {
  // Every choice begins with a line break, the first included, so the template's placeholder needs
  // none before it; no colours give an empty text.
  std::string text;
  for (const auto& c : colors)
    (((text += '\n') += loc.Translate(c.setTitle)) += ':') += loc.Translate(c.schemeName);
  return text;
}

std::string SizeAndColorText(const OrderProduct& product, const platform::Localization& loc) {
  std::string text = loc.Translate("PRICE_REQUEST_SIZE") + ": <b>" + DimensionText(product.size) + "</b>";
  for (const auto& c : product.colors)
    ((((text += '\n') += loc.Translate(c.setTitle)) += ":<b>") += loc.Translate(c.schemeName)) += "</b>";
  return text;
}

std::string SizeSourceText(const OrderProduct& product, const platform::Localization& loc) {
  static const char* const kTitles[3] = {"WIDTH", "HEIGHT", "DEPTH"};
  std::string text;
  for (int axis = 0; axis < 3; ++axis) {
    // Rounded as in DimensionText, so that both parts of the mail state the same figures.
    const long long cm = static_cast<long long>(platform::RoundHalfToEven(product.size[axis] * 100.f));
    if (cm <= 0) continue;
    if (!text.empty()) text += '\n';
    text += loc.Format(
        "SIZE_SOURCE_LINE",
        {{"title", loc.Translate(kTitles[axis])},
         {"size", std::to_string(cm)},
         {"source", loc.Translate(product.sizeTyped[axis] ? "SIZE_SOURCE_TYPED" : "SIZE_SOURCE_MEASURED")}});
  }
  return text;
}

std::string StudyText(const OrderProduct& product, const platform::Localization& loc) {
  std::string text;
  for (const auto& [title, value] : product.movements) {
    if (!text.empty()) text += '\n';
    // A value of 0.456 is written as 46, and one above 1 as 100.
    const long long percent = std::llround(std::clamp(value, 0.f, 1.f) * 100.f);
    text += loc.Format("MAIL_MOVEMENT_LINE",
                       {{"title", loc.Translate(title)}, {"value", std::to_string(percent)}});
  }
  // "YYYY-MM-DD HH:MM:SS": the date and the hour to the minute.
  if (product.sunDateTime.size() >= 16) {
    if (!text.empty()) text += '\n';
    // The minute ends at character 15, so 16 characters are the least these cuts need; a shorter
    // text adds no line.
    text += loc.Format("MAIL_SUN_LINE", {{"date", product.sunDateTime.substr(0, 10)},
                                         {"time", product.sunDateTime.substr(11, 5)}});
  }
  return text;
}

std::string ProductText(const OrderProduct& product, const platform::Localization& loc) {
  return loc.Translate(product.productType) + " " + loc.Translate(product.productTitle);
}

OrderMail ComposeOrderMail(const OrderProduct& product, const ResellerModel& reseller,
                           const std::string& phone, const std::string& email,
                           const platform::Localization& loc) {
  const std::map<std::string, std::string> params = {
      {"product", loc.Translate(product.productTitle)},
      {"color", ColorText(product.colors, loc)},
      {"size", DimensionText(product.size)},
      {"phone", phone},
      {"email", email},
  };
  OrderMail mail;
  mail.to = reseller.email;
  mail.cc = loc.Translate("EMAIL_ORDDER_CC");
  mail.subject = loc.Translate("REQUEST_EMAIL_SUBJECT");
  mail.body = loc.Format("REQUEST_EMAIL_BODY", params);
  // After the lines resellers' mail handling reads, never between them.
  if (const std::string sizes = SizeSourceText(product, loc); !sizes.empty()) mail.body += "\n\n" + sizes;
  if (const std::string study = StudyText(product, loc); !study.empty()) mail.body += "\n\n" + study;
  return mail;
}

std::string MailtoLink(const OrderMail& mail) {
  std::string to;
  // The last @ separates the host, because a quoted part before it may hold an @ of its own. That
  // separator stays unescaped, while both sides are escaped.
  const size_t at = mail.to.rfind('@');
  if (at == std::string::npos) {
    to = platform::EscapeUrl(mail.to);
  } else {
    to = platform::EscapeUrl(mail.to.substr(0, at)) + "@" + platform::EscapeUrl(mail.to.substr(at + 1));
  }
  return "mailto:" + to + "?subject=" + MyEscapeURL(mail.subject) + "&body=" + MyEscapeURL(mail.body);
}

PriceRequestDecision DecidePriceRequest(bool hasReseller, const std::string& email, const std::string& phone,
                                        bool consent) {
  // The order decides which answer wins. A bad email raises the alert even beside a good phone
  // number, while a bad phone number stops the request even beside a good email. One of the two
  // may be empty, but not both, and consent counts only once the details pass.
  if (!hasReseller) return PriceRequestDecision::MarkResellerInvalid;
  if (!email.empty() && !IsEmail(email)) return PriceRequestDecision::ShowEmailAlert;
  if (email.empty() && phone.empty()) return PriceRequestDecision::Nothing;
  if (PhoneProblem(phone) != ContactProblem::None) return PriceRequestDecision::Nothing;
  return consent ? PriceRequestDecision::Send : PriceRequestDecision::Nothing;
}

}  // namespace parvel
