#pragma once
// The price request: contact checks, the size and colour texts, the composed message and its
// "mailto:" form, and the send decision of the form's button.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/net/smtp_client.h"

namespace platform {
class Localization;
}

namespace parvel {

class ResellerModel;

// The form's e-mail check: the whole text must be one address of the form's pattern. "$" matches
// only at the very end, so an address with a final line feed is refused; an address holding a
// control character (a CR in a quoted local part, say) is refused too.
bool IsEmail(std::string_view text);
// The form's telephone check: the pattern anywhere in the text (seven digits in a row suffice).
bool IsPhone(std::string_view text);
// The sending rule: nine ASCII digits in a row somewhere in the phone text.
bool HasNineDigitsInARow(std::string_view phone);

// Why a contact the user typed is refused (None: taken; an empty field is never refused alone).
enum class ContactProblem {
  None,
  EmailNotAnAddress,  // not an address of the form's pattern
  EmailUpperCase,     // an address once written in lower case (and without blanks around it)
  PhoneCharacters,    // more than digits, blanks, - / . ( ) and one leading +
  PhoneTooShort,      // fewer than nine digits once the separators are left out
};
ContactProblem EmailProblem(std::string_view email);
// A phone number as people write it ("089 12 34 56 78", "+49 89 1234567", "(089) 123-4567"):
// the sending rule holds for its digits once blanks, dashes, slashes, dots and brackets are left
// out. The number is sent as typed.
ContactProblem PhoneProblem(std::string_view phone);
// The words under the field (a term key); nullptr for None.
const char* ProblemTerm(ContactProblem problem);
// The address in lower case without blanks around it, when that is an address and differs from
// what was typed; empty otherwise.
std::string LowerCaseEmailOffer(std::string_view email);

// The patterns as PCRE2 takes them (a .NET condition "(?(x)" is written "(?(?=x)").
extern const char* const kEmailPattern;
extern const char* const kPhonePattern;

// "250x125x30": centimetres rounded half to even, a dimension of 0 left out.
std::string DimensionText(const platform::Vec3& sizeMetres);

// The form's URL escape: form-style percent-encoding with every blank as "%20".
std::string MyEscapeURL(const std::string& text);

// What the request says of the product (term keys, as the product controller gives them).
struct OrderColorChoice {
  std::string setTitle;
  std::string schemeName;
};
struct OrderProduct {
  std::string productType;
  std::string productTitle;
  platform::Vec3 size{0.f};
  std::vector<OrderColorChoice> colors;
  // Width, height, depth: typed from a tape measure rather than measured by the phone.
  bool sizeTyped[3] = {false, false, false};
  // The movements as the product shows them (title term, 0 to 1) and the sun study's
  // "YYYY-MM-DD HH:MM:SS"; either may be missing.
  std::vector<std::pair<std::string, float>> movements{};
  std::string sunDateTime{};
};

// "Extension: 100 %" per movement, then "Sun study: 2025-06-21 17:00"; empty when neither is known.
std::string StudyText(const OrderProduct& product, const platform::Localization& loc);

// One line per dimension the product has, saying where it comes from:
// "Width: 300 cm, measured by the phone" or "Width: 300 cm, as typed".
std::string SizeSourceText(const OrderProduct& product, const platform::Localization& loc);

// One line break and "title:scheme" per colour set, translated.
std::string ColorText(const std::vector<OrderColorChoice>& colors, const platform::Localization& loc);
// The form's summary: the size line, then "title:<b>scheme</b>" per colour set.
std::string SizeAndColorText(const OrderProduct& product, const platform::Localization& loc);
// Translated type, a blank, translated title.
std::string ProductText(const OrderProduct& product, const platform::Localization& loc);

struct OrderMail {
  std::string to;       // the reseller's address, as the list gives it
  std::string cc;       // the translation of "EMAIL_ORDDER_CC"
  std::string subject;  // "REQUEST_EMAIL_SUBJECT"
  std::string body;     // "REQUEST_EMAIL_BODY" with product, color, size, phone and email, then
                        // a blank line, the size's source lines, the movements and the sun study
  // The customer's picture ("Attach my picture"): the mail is then multipart/mixed, its text first.
  std::vector<platform::MailAttachment> attachments{};
  // "Send me a copy": the customer's own address, which gets the same text and files as a mail of
  // its own, addressed to nobody else; empty for no copy.
  std::string copyTo{};
};
OrderMail ComposeOrderMail(const OrderProduct& product, const ResellerModel& reseller,
                           const std::string& phone, const std::string& email,
                           const platform::Localization& loc);

// "mailto:" + recipient + "?subject=" + escaped subject + "&body=" + escaped body. The recipient
// is percent-encoded too (its "@" kept), so that it cannot add fields to the link.
std::string MailtoLink(const OrderMail& mail);

// The send button's decision on the form's fields (the phone by PhoneProblem).
enum class PriceRequestDecision {
  MarkResellerInvalid,  // no reseller chosen
  ShowEmailAlert,       // an e-mail address was typed and does not match
  Nothing,              // nothing to send yet; the field looks tell the user
  Send,
};
PriceRequestDecision DecidePriceRequest(bool hasReseller, const std::string& email, const std::string& phone,
                                        bool consent);

}  // namespace parvel
