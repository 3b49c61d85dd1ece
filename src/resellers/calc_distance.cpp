/*
 * Computes the distance between two positions from their latitudes and longitudes, without any
 * state.
 */
#include "resellers/calc_distance.h"

#include <algorithm>
#include <cmath>

namespace parvel {

double CalcDistance(float lat1, float lon1, float lat2, float lon2) {
  const float toRadians = 3.1415927f / 180.f;
  const float phi1 = lat1 * toRadians;
  const float phi2 = lat2 * toRadians;
  const float lambda1 = lon1 * toRadians;
  const float lambda2 = lon2 * toRadians;
  const float h1 = std::sin((phi2 - phi1) * 0.5f);
  const float h2 = std::sin((lambda2 - lambda1) * 0.5f);
  float a = h1 * h1 + std::cos(phi1) * std::cos(phi2) * h2 * h2;
  a = std::clamp(a, 0.f, 1.f);
  // The central angle in radians. One degree of longitude along the equator gives 0.0174533, times
  // 6378.137 about 111.3 km.
  const float c = 2.f * std::atan2(std::sqrt(a), std::sqrt(1.f - a));
  return static_cast<double>(c) * 6378.137;
}

}  // namespace parvel
