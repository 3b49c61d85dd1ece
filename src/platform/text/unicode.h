#pragma once
// Unicode text helpers on utf8proc. Invalid UTF-8 is never an error here: each bad byte becomes
// U+FFFD, so text from files and keyboards can always be compared.
#include <string>
#include <string_view>

namespace platform {

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// For accent- and case-blind search: lower-case, "ß" as "ss", decompose (NFD), drop the
// non-spacing marks (category Mn only: spacing and enclosing marks stay), recompose (NFC).
std::string FoldForSearch(std::string_view text);

// Every letter in lower case (Unicode's simple mapping), nothing else changed.
std::string LowerCase(std::string_view text);

// Number of code points (after sanitising).
size_t CodePointCount(std::string_view text);

}  // namespace platform
