/*
 * Paints the compass into the texture's RGBA bytes, back to front: backing, ring, north notch,
 * wall dots, day path, present sun. Every shape goes through one blended disc routine, and points
 * of the sky go through one projection to 0..1 coordinates, which the drawing scales by the
 * picture's shorter side. Each call clears the picture first, so nothing carries over from an
 * earlier drawing.
 */
#include "screens/sun_compass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace parvel {

namespace {

constexpr float kRing = 0.44f;  // the horizon's radius, of the picture's width

struct Ink {
  float r, g, b, a;
};

// A disc blended over the picture, its edge smoothed over a pixel.
void Disc(platform::Texture& t, float cx, float cy, float radius, Ink ink, float hole = -1.f) {
  const int x0 = std::max(0, static_cast<int>(cx - radius - 1.f));
  const int x1 = std::min(t.width - 1, static_cast<int>(cx + radius + 1.f));
  const int y0 = std::max(0, static_cast<int>(cy - radius - 1.f));
  const int y1 = std::min(t.height - 1, static_cast<int>(cy + radius + 1.f));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Measured to the pixel's centre, hence the half. With radius 3, a distance of 2.5 is
      // covered fully, 3 by half and 3.5 not at all.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      float cover = std::clamp(radius - d + 0.5f, 0.f, 1.f);
      // A hole of zero or more cuts out the middle with the same soft edge, which makes a ring;
      // the default of -1 skips this.
      if (hole >= 0.f) cover *= std::clamp(d - hole + 0.5f, 0.f, 1.f);
      const float a = cover * ink.a;
      if (a <= 0.f) continue;
      uint8_t* px =
          &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
      const float under = static_cast<float>(px[3]) / 255.f;
      // Straight alpha: colours are weighted by their alphas and divided by the resulting one, so
      // white at 0.5 over an empty pixel stays white instead of turning grey.
      const float out = a + under * (1.f - a);
      const float c[3] = {ink.r, ink.g, ink.b};
      for (int k = 0; k < 3; ++k) {
        const float was = static_cast<float>(px[k]) / 255.f;
        const float v = out > 0.f ? (c[k] * a + was * under * (1.f - a)) / out : 0.f;
        px[k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
      }
      px[3] = static_cast<uint8_t>(std::lround(out * 255.f));
    }
}

}  // namespace

void SunCompassSpot(const SunPoint& p, float& x, float& y) {
  // Altitude 0 lands on the ring at 0.44, 45 at 0.22 and 90 in the centre; a sun below the horizon
  // is held on the ring.
  const float r = kRing * (1.f - std::clamp(p.altitude, 0.f, 90.f) / 90.f);
  const float a = p.azimuth * 0.017453292f;
  x = 0.5f + r * std::sin(a);
  y = 0.5f - r * std::cos(a);
}

void DrawSunCompass(platform::Texture& t, const std::vector<SunPoint>& path,
                    const std::optional<SunPoint>& now, std::optional<float> facing, int size) {
  if (t.width <= 0 || t.height <= 0) {
    t.width = t.height = std::max(16, size);
    t.SetWrap(platform::TextureWrap::Clamp);
  }
  t.rgba.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
  const float w = static_cast<float>(std::min(t.width, t.height));
  const float c = w * 0.5f;
  Disc(t, c, c, w * (kRing + 0.04f), {0.08f, 0.12f, 0.18f, 0.55f});
  Disc(t, c, c, w * kRing + 1.f, {1.f, 1.f, 1.f, 0.75f}, w * kRing - 1.f);
  // North: a bright notch at the top of the ring.
  Disc(t, c, c - w * kRing, w * 0.03f, {1.f, 1.f, 1.f, 1.f});
  if (facing) {
    // The wall's face: a row of dots across the ring, on the side it looks to.
    const float a = *facing * 0.017453292f;
    const float fx = std::sin(a), fy = -std::cos(a);
    // Nine dots along the line square to the facing, centred at 0.72 of the ring's radius and
    // reaching 0.7 of it to each side, so the end dots just meet the ring.
    for (int i = -4; i <= 4; ++i) {
      const float s = static_cast<float>(i) / 4.f * w * kRing * 0.7f;
      Disc(t, c + fx * w * kRing * 0.72f - fy * s, c + fy * w * kRing * 0.72f + fx * s, w * 0.012f,
           {0.75f, 0.75f, 0.78f, 0.9f});
    }
  }
  for (const SunPoint& p : path) {
    float x, y;
    SunCompassSpot(p, x, y);
    Disc(t, x * w, y * w, w * 0.014f, {1.f, 0.85f, 0.35f, 0.9f});
  }
  if (now && now->altitude > 0.f) {
    float x, y;
    SunCompassSpot(*now, x, y);
    Disc(t, x * w, y * w, w * 0.065f, {1.f, 1.f, 1.f, 0.9f});
    Disc(t, x * w, y * w, w * 0.05f, {1.f, 0.62f, 0.1f, 1.f});
  }
  t.Touch();
}

}  // namespace parvel
