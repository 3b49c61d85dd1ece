#pragma once
// The sun's day on a small compass seen from above, north up: the horizon as a ring, the sun's
// path over the day (nearer the middle the higher it stands) and where it stands now.
#include <optional>
#include <vector>

namespace platform {
struct Texture;
}

namespace parvel {

struct SunPoint {
  float azimuth = 0.f;   // degrees from north, clockwise seen from above
  float altitude = 0.f;  // degrees above the horizon
};

// Draws into `picture` at its size (made square of `size` pixels when it has none); marks it
// changed. `facing` is where the wall looks (degrees from north): a bar on the ring shows it.
void DrawSunCompass(platform::Texture& picture, const std::vector<SunPoint>& path,
                    const std::optional<SunPoint>& now, std::optional<float> facing, int size = 192);

// Where a point of the sky lands on the compass: x right, y down, both 0..1.
void SunCompassSpot(const SunPoint& p, float& x, float& y);

}  // namespace parvel
