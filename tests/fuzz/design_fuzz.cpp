// Saved designs and design links, as untrusted as any file or address: a document is refused
// with a DesignError or read into a design that writes back to the same design, and a link is
// refused or decoded into one without files that encodes back within its bound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "designs/design.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const parvel::Design d = parvel::ReadDesignJson(text);
    if (!(parvel::ReadDesignJson(parvel::WriteDesignJson(d)) == d)) std::abort();
  } catch (const parvel::DesignError&) {
  }
  try {
    const parvel::Design d = parvel::DecodeDesignLink(text);
    if (!d.photo.empty() || !d.screenshot.empty()) std::abort();
    if (text.size() > parvel::kMaxDesignLinkChars) std::abort();
    if (!(parvel::DecodeDesignLink(parvel::EncodeDesignLink(d)) == d)) std::abort();
  } catch (const parvel::DesignError&) {
  }
  return 0;
}
