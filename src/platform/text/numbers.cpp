#include "platform/text/numbers.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace platform {

namespace {

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The whole text as a decimal number in the invariant format ("1.5", "2e-3").
template <typename T>
bool ReadDecimal(std::string_view text, T& value) {
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return ec == std::errc() && end == text.data() + text.size();
#else
  // A standard library without floating from_chars (the browser's): strtod, whose locale there
  // is always "C"; it would also read hexadecimal, which the invariant format has not.
  if (text.find_first_of("xXpP") != std::string_view::npos) return false;
  const std::string copy(text);
  char* end = nullptr;
  if constexpr (std::is_same_v<T, float>)
    value = std::strtof(copy.c_str(), &end);
  else
    value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
#endif
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A digit or a point must come first: rules out "inf", "nan" and a second sign.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return {};
  T value{};
  if (!ReadDecimal(text, value) || !std::isfinite(value)) return {};
  return negative ? -value : value;
}

}  // namespace

std::optional<float> ParseInvariantFloat(std::string_view text) {
  return Parse<float>(text);
}
std::optional<double> ParseInvariantDouble(std::string_view text) {
  return Parse<double>(text);
}

std::string FormatFixed(double value, int decimals) {
  return fmt::format("{:.{}f}", value, decimals);
}

double RoundHalfToEven(double value) {
  double floor = std::floor(value);
  double diff = value - floor;
  if (diff > 0.5) return floor + 1.0;
  if (diff < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

}  // namespace platform
