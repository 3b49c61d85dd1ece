// The price request form's address and phone checks: no crash, no endless backtracking, and an
// accepted address never holds a character that could break a mail header.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "resellers/order_mail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (parvel::IsEmail(text))
    for (unsigned char c : text)
      if (c < 0x20 || c == 0x7F) parvel::fuzz::Broken("an accepted address holds a control character");
  (void)parvel::IsPhone(text);
  (void)parvel::HasNineDigitsInARow(text);
  (void)parvel::PhoneProblem(text);
  // The address offered in lower case is one the form takes.
  const std::string offer = parvel::LowerCaseEmailOffer(text);
  if (!offer.empty() && parvel::EmailProblem(offer) != parvel::ContactProblem::None)
    parvel::fuzz::Broken("the offered address is refused");
  (void)parvel::DecidePriceRequest(true, std::string(text), std::string(text), true);
  return 0;
}
