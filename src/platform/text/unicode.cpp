#include "platform/text/unicode.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

void AppendCodePoint(std::string& out, utf8proc_int32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(cp, buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

template <typename F>
void ForEachCodePoint(std::string_view text, F&& f) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    if (*p < 0x80) {
      f(static_cast<utf8proc_int32_t>(*p));
      ++p;
      --left;
      continue;
    }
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

std::string Map(const std::string& text, utf8proc_option_t options) {
  utf8proc_uint8_t* out = nullptr;
  utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                    static_cast<utf8proc_ssize_t>(text.size()), &out, options);
  if (n < 0) return text;  // cannot happen on sanitised text; keep it rather than lose it
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
  return std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(n));
}

// The folding of a run of non-ASCII bytes.
std::string FoldRun(std::string_view text) {
  std::string lower;
  lower.reserve(text.size());
  ForEachCodePoint(text, [&](utf8proc_int32_t cp) {
    cp = utf8proc_tolower(cp);
    // "ß" (and its capital, which lowers to it) is searched as the "ss" people type for it.
    if (cp == 0xDF) {
      lower += "ss";
      return;
    }
    AppendCodePoint(lower, cp);
  });
  std::string decomposed = Map(lower, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE));
  std::string kept;
  kept.reserve(decomposed.size());
  ForEachCodePoint(decomposed, [&](utf8proc_int32_t cp) {
    if (utf8proc_category(cp) != UTF8PROC_CATEGORY_MN) AppendCodePoint(kept, cp);
  });
  return Map(kept, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
}

}  // namespace

std::string SanitizeUtf8(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(text);
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](utf8proc_int32_t cp) { AppendCodePoint(out, cp); });
  return out;
}

std::string FoldForSearch(std::string_view text) {
  // ASCII folds by itself: it has no marks, and once the non-spacing marks are gone no ASCII
  // character composes with a neighbour (checked over every code point). So only the runs of
  // other characters go through the Unicode steps, which cost most of loading a long list.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
    out += FoldRun(text.substr(i, end - i));
    i = end;
  }
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](utf8proc_int32_t cp) { AppendCodePoint(out, utf8proc_tolower(cp)); });
  return out;
}

size_t CodePointCount(std::string_view text) {
  size_t n = 0;
  ForEachCodePoint(text, [&](utf8proc_int32_t) { ++n; });
  return n;
}

}  // namespace platform
