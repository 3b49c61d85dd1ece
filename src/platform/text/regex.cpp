// Compiles a pattern once, in the constructor, and runs it over a text at each Search, with PCRE2
// working on 8-bit units; the width must be defined before pcre2.h is included. The compiled
// pattern belongs to Code, which frees it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/text/regex.h"

#include <pcre2.h>

#include <stdexcept>

namespace platform {

struct Regex::Code {
  pcre2_code* code = nullptr;
  ~Code() { pcre2_code_free(code); }
};

Regex::Regex(std::string_view pattern, unsigned options)
    : pattern_(pattern), code_(std::make_unique<Code>()) {
  uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (options & kDollarEndOnly) flags |= PCRE2_DOLLAR_ENDONLY;
  if (options & kCaseless) flags |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), flags, &error,
                              &offset, nullptr);
  if (!code_->code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw std::invalid_argument("regular expression does not compile at " + std::to_string(offset) + ": " +
                                reinterpret_cast<const char*>(message));
  }
}

// Defined here because unique_ptr needs the complete Code to delete it. A moved-from Regex has no
// code_ and must not be searched.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::Search(std::string_view text) const {
  // Made anew for each call, so searches on one Regex share only the compiled pattern.
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
  if (!data) throw std::bad_alloc();
  int rc =
      pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, nullptr);
  pcre2_match_data_free(data);
  if (rc >= 0) return true;
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  // Resource limits (a pattern that backtracks too much on this text) count as no match.
  return false;
}

}  // namespace platform
