/*
 * Averages compass headings and measures the angle between two of them. The average rotates the
 * readings so that the fullest 90-degree window lies at 135 to 225, far from the jump at 360, then
 * averages the middle of the sorted values and rotates back.
 */
#include "sun/heading_math.h"

#include <algorithm>
#include <array>

namespace parvel {

namespace {
// Window k holds 135 - 45k <= s < 225 - 45k, taken modulo 360.
bool InWindow(float s, int k) {
  const float lo = 135.f - 45.f * static_cast<float>(k);
  const float hi = lo + 90.f;
  for (float v : {s, s - 360.f, s + 360.f})
    if (lo <= v && v < hi) return true;
  return false;
}
}  // namespace

// Works in place: the caller's values end up shifted and sorted.
std::optional<float> CameraToCompassAverage(std::vector<float>& values) {
  for (float& v : values)
    if (v < 0.f) v += 360.f;
  std::array<int, 8> counts{};
  for (float v : values)
    for (int k = 0; k < 8; ++k)
      if (InWindow(v, k)) ++counts[static_cast<size_t>(k)];
  int best = 0;
  for (int k = 1; k < 8; ++k)
    if (counts[static_cast<size_t>(k)] > counts[static_cast<size_t>(best)]) best = k;
  const float shift = static_cast<float>(best) * 45.f;
  for (float& v : values) {
    v += shift;
    if (v > 360.f) v -= 360.f;
  }
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // Leaves out the lowest fifth and at least the highest: 10 values average indexes 2 to 7. Fewer
  // than 5 give no result.
  const size_t start = n / 5;
  const size_t count = (n / 5) * 3;
  if (count == 0) return std::nullopt;
  double sum = 0.0;
  for (size_t i = start; i < start + count; ++i) sum += values[i];
  float result = static_cast<float>(sum / static_cast<double>(count)) - shift;
  if (result < 0.f) result += 360.f;
  return result;
}

// Also writes previous back without its negative sign range, as -10 becomes 350. Against 10 the
// difference is 340, so the result is 20.
float CompareAngles(float newOffset, float& previous) {
  if (previous < 0.f) previous += 360.f;
  if (newOffset < 0.f) newOffset += 360.f;
  const float d = std::max(previous, newOffset) - std::min(previous, newOffset);
  return d > 180.f ? 360.f - d : d;
}

}  // namespace parvel
