#include "platform/text/unicode.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace {

void AppendCodePoint(std::string& out, utf8proc_int32_t cp) {
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(cp, buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

template <typename F>
void ForEachCodePoint(std::string_view text, F&& f) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {
      f(0xFFFD);
      n = 1;
    } else {
      f(cp);
    }
    p += n;
    left -= n;
  }
}

bool IsAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, end - p, &cp);
    if (n <= 0) return false;
    p += n;
  }
  return true;
}

utf8proc_int32_t ToLower(utf8proc_int32_t cp, void*) {
  return utf8proc_tolower(cp);
}

std::string Map(const std::string& text, utf8proc_option_t options) {
  utf8proc_uint8_t* out = nullptr;
  utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                    static_cast<utf8proc_ssize_t>(text.size()), &out, options);
  if (n < 0) return text;  // cannot happen on sanitised text; keep it rather than lose it
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
  return std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(n));
}

// Folds valid UTF-8 (lower, NFD, drop Mn, NFC) with one decomposition, appending to `out`.
void FoldPiece(std::string_view text, std::vector<utf8proc_int32_t>& cps, std::string& out) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  const auto decompose = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE);
  const auto compose = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  // Lowered and decomposed in one pass (more room when a decomposition needs it).
  if (cps.size() < text.size()) cps.resize(text.size());
  utf8proc_ssize_t n = 0;
  for (;;) {
    n = utf8proc_decompose_custom(bytes, size, cps.data(), static_cast<utf8proc_ssize_t>(cps.size()),
                                  decompose, &ToLower, nullptr);
    if (n < 0) {
      out += text;  // cannot happen on sanitised text; keep it rather than lose it
      return;
    }
    if (static_cast<size_t>(n) <= cps.size()) break;
    cps.resize(static_cast<size_t>(n));
  }
  size_t kept = 0;
  bool ordered = true;
  int lastClass = 0;
  for (utf8proc_ssize_t i = 0; i < n; ++i) {
    const utf8proc_property_t* prop = utf8proc_get_property(cps[static_cast<size_t>(i)]);
    if (prop->category == UTF8PROC_CATEGORY_MN) continue;
    // A dropped mark of class 0 can leave two marks out of canonical order; composing then needs
    // the full normalisation.
    if (prop->combining_class != 0 && lastClass > prop->combining_class) ordered = false;
    lastClass = prop->combining_class;
    cps[kept++] = cps[static_cast<size_t>(i)];
  }
  if (!ordered) {
    std::string marksDropped;
    for (size_t i = 0; i < kept; ++i) AppendCodePoint(marksDropped, cps[i]);
    out += Map(marksDropped, compose);
    return;
  }
  // In canonical order already: composed and encoded in place.
  const utf8proc_ssize_t length = utf8proc_reencode(cps.data(), static_cast<utf8proc_ssize_t>(kept), compose);
  if (length < 0) {
    out += text;
    return;
  }
  out.append(reinterpret_cast<const char*>(cps.data()), static_cast<size_t>(length));
}

}  // namespace

std::string SanitizeUtf8(std::string_view text) {
  // Nearly every text is valid already; only a broken one is rebuilt.
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](utf8proc_int32_t cp) { AppendCodePoint(out, cp); });
  return out;
}

std::string FoldForSearch(std::string_view text) {
  const std::string clean = SanitizeUtf8(text);
  std::string out;
  out.reserve(clean.size());
  std::vector<utf8proc_int32_t> buffer;
  // No ASCII character decomposes or composes with what comes before it, so each one starts a
  // piece that folds on its own: a piece of ASCII alone is lowered here, the rest goes to utf8proc
  // with the ASCII character before it.
  const size_t n = clean.size();
  size_t i = 0;
  while (i < n) {
    size_t other = i;
    while (other < n && IsAscii(clean[other])) ++other;
    const size_t piece = other > i && other < n ? other - 1 : other;
    for (; i < piece; ++i) out += ToLowerAscii(clean[i]);
    if (i == n) break;
    size_t end = other;
    while (end < n && !IsAscii(clean[end])) ++end;
    FoldPiece(std::string_view(clean).substr(i, end - i), buffer, out);
    i = end;
  }
  return out;
}

size_t CodePointCount(std::string_view text) {
  size_t n = 0;
  ForEachCodePoint(text, [&](utf8proc_int32_t) { ++n; });
  return n;
}

}  // namespace platform
