#pragma once
// How sure the phone is of a size it measured, and reading a size the customer typed.
#include <optional>
#include <string_view>

namespace parvel {

// A phone without a depth sensor measures a facade 3 to 8 m away 2 to 10 % off: the error grows
// linearly with the distance between those, and stays at the nearer or farther figure outside.
float MeasurementErrorFraction(float distanceMetres);
// The band around a measured length, in metres: the length times the error at that distance.
float MeasurementUncertainty(float lengthMetres, float distanceMetres);

// Centimetres as a customer types them from a tape measure: "300", "300 cm", "299.5", "299,5".
// Nothing for anything else (empty, negative, letters, more than 99999 cm).
std::optional<float> ParseTypedCentimetres(std::string_view text);

}  // namespace parvel
