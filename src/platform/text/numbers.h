#pragma once
// Culture-independent numbers: "." is the decimal point whatever the user's locale, no group
// separators.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Optional white space around, optional sign, digits with an optional "." and an optional
// exponent. Anything else (a decimal comma, "inf", hex, out of range) gives nothing.
std::optional<float> ParseInvariantFloat(std::string_view text);
std::optional<double> ParseInvariantDouble(std::string_view text);

// Fixed-point with `decimals` places, "." as the decimal point.
std::string FormatFixed(double value, int decimals);

// Rounds to the nearest integer, halves to the even neighbour (62.5 gives 62, 63.5 gives 64).
double RoundHalfToEven(double value);

}  // namespace platform
