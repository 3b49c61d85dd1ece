// What the commands print, in pieces as the streams are given them (split at "\x1f"): nothing that
// drives a terminal is left, the line breaks are the writer's own, and a character cut between
// two pieces comes out as the whole text's would.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "platform/log/log.h"
#include "platform/log/terminal.h"
#include "platform/text/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto pieces = parvel::fuzz::Fields(data, size, 64);
  std::ostringstream shown;
  std::string all;
  {
    platform::EscapingStreambuf filter(shown.rdbuf());
    std::ostream out(&filter);
    for (size_t i = 0; i < pieces.size(); ++i) {
      out << pieces[i];
      if (i % 3 == 1) out << std::flush;
      all += pieces[i];
    }
  }
  const std::string s = shown.str();
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\n') || c == 0x7f) parvel::fuzz::Broken("no control byte is printed");
  if (platform::SanitizeUtf8(s) != s) parvel::fuzz::Broken("what is printed is UTF-8");
  if (s.find("\xc2\x80") != std::string::npos || s.find("\xc2\x9b") != std::string::npos)
    parvel::fuzz::Broken("no C1 control is printed");
  std::string whole;
  platform::AppendEscapedText(all, whole, true);
  if (whole != s) parvel::fuzz::Broken("pieces print as the whole text does");
  if (platform::OneLine(all).find('\n') != std::string::npos) parvel::fuzz::Broken("one line is one line");
  return 0;
}
