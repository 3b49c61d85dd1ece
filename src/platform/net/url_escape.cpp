/*
 * Percent-encodes text byte by byte, so a multi-byte UTF-8 character becomes one escape per byte.
 * Both public functions share one loop and differ only in how a blank is written.
 */
#include "platform/net/http_client.h"

namespace platform {

namespace {
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}
std::string Escape(const std::string& text, bool blankAsPlus) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ' && blankAsPlus) {
      // A plus in the text itself becomes %2B, so the two stay distinct.
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string EscapeUrl(const std::string& text) {
  return Escape(text, false);
}
std::string EscapeUrlForm(const std::string& text) {
  return Escape(text, true);
}

}  // namespace platform
