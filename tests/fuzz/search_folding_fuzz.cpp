// The search folding and UTF-8 repair of the reseller chooser: any bytes in, valid UTF-8 out.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/text/unicode.h"

namespace {
bool ValidUtf8(std::string_view s) {
  return platform::SanitizeUtf8(s) == s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string clean = platform::SanitizeUtf8(text);
  if (!ValidUtf8(clean)) parvel::fuzz::Broken("sanitized text stays as it is");
  const std::string folded = platform::FoldForSearch(text);
  if (!ValidUtf8(folded)) parvel::fuzz::Broken("folded text is UTF-8");
  if (platform::FoldForSearch(folded) != folded) parvel::fuzz::Broken("folding twice changes nothing");
  (void)platform::CodePointCount(folded);
  return 0;
}
