/*
 * Estimates the error of a measured length from the distance it was taken at, and turns typed text
 * into centimetres or nothing. The functions keep no state.
 */
#include "product/size_measurement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text/numbers.h"

namespace parvel {

namespace {
constexpr float kNearDistance = 3.f, kFarDistance = 8.f;
constexpr float kNearError = 0.02f, kFarError = 0.10f;
constexpr float kMaxTypedCentimetres = 99999.f;
}  // namespace

float MeasurementErrorFraction(float distance) {
  // Must come before the clamp, which would let not-a-number through.
  if (!std::isfinite(distance)) return kFarError;
  // At 5 m, t is 0.4 and the error 0.02 + 0.4 * 0.08 = 0.052, so a length of 2 m is uncertain by
  // 0.104 m.
  const float t = std::clamp((distance - kNearDistance) / (kFarDistance - kNearDistance), 0.f, 1.f);
  return kNearError + t * (kFarError - kNearError);
}

float MeasurementUncertainty(float length, float distance) {
  return std::fabs(length) * MeasurementErrorFraction(distance);
}

std::optional<float> ParseTypedCentimetres(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.size() >= 2 && (text.substr(text.size() - 2) == "cm" || text.substr(text.size() - 2) == "CM")) {
    text.remove_suffix(2);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  }
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::string number(text);
  int points = 0;
  // A minus sign or an exponent fails here. A comma counts as a decimal point, so "1,234.5" has
  // two points and is refused below.
  for (char& c : number) {
    if (c == ',') c = '.';
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (points > 1 || number == ".") return std::nullopt;
  const std::optional<float> value = platform::ParseInvariantFloat(number);
  if (!value || !(*value > 0.f) || *value > kMaxTypedCentimetres) return std::nullopt;
  return value;
}

}  // namespace parvel
