#pragma once
// The heading arithmetic shared by the real sun and the heading controller: a trimmed circular
// average of camera-to-compass samples, and the smaller angle between two offsets.
#include <optional>
#include <vector>

namespace parvel {

// Trimmed circular average of heading offsets in degrees. The samples are changed in place
// (shifted away from the 0/360 seam and sorted); fewer than five samples give no result.
std::optional<float> CameraToCompassAverage(std::vector<float>& values);

// Brings previous (stored back) and newOffset into [0, 360) and returns the smaller angle
// between them, 0 to 180.
float CompareAngles(float newOffset, float& previous);

}  // namespace parvel
