#include "screens/sun_compass.h"

#include <gtest/gtest.h>

#include "platform/render/texture.h"

namespace {

using parvel::SunPoint;

// North up, east right: the horizon on the ring, the zenith in the middle.
TEST(SunCompass, SpotsOfTheSky) {
  struct Case {
    SunPoint p;
    float x, y;
  } cases[] = {{{0.f, 0.f}, 0.5f, 0.06f},
               {{90.f, 0.f}, 0.94f, 0.5f},
               {{180.f, 45.f}, 0.5f, 0.72f},
               {{270.f, 0.f}, 0.06f, 0.5f},
               {{123.f, 90.f}, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    float x = 0.f, y = 0.f;
    parvel::SunCompassSpot(c.p, x, y);
    EXPECT_NEAR(x, c.x, 1e-4f) << c.p.azimuth << " " << c.p.altitude;
    EXPECT_NEAR(y, c.y, 1e-4f) << c.p.azimuth << " " << c.p.altitude;
  }
}

// The sun now is drawn where it stands, and not at all below the horizon; each drawing marks the
// picture changed.
TEST(SunCompass, DrawsTheSunWhereItStands) {
  platform::Texture t;
  const std::vector<SunPoint> path{{90.f, 5.f}, {180.f, 50.f}, {270.f, 5.f}};
  parvel::DrawSunCompass(t, path, SunPoint{180.f, 60.f}, 180.f, 96);
  ASSERT_EQ(t.width, 96);
  ASSERT_EQ(t.rgba.size(), 96u * 96u * 4u);
  const auto at = [&](float fx, float fy) {
    const int x = static_cast<int>(fx * 96.f), y = static_cast<int>(fy * 96.f);
    return &t.rgba[(static_cast<size_t>(y) * 96u + static_cast<size_t>(x)) * 4u];
  };
  float sx = 0.f, sy = 0.f;
  parvel::SunCompassSpot({180.f, 60.f}, sx, sy);
  const uint8_t* sun = at(sx, sy);
  EXPECT_GT(sun[0], 200);  // orange: strong red, little blue
  EXPECT_LT(sun[2], 100);
  const uint64_t version = t.version;
  parvel::DrawSunCompass(t, path, SunPoint{180.f, -5.f}, std::nullopt);
  EXPECT_GT(t.version, version);
  EXPECT_LT(at(sx, sy)[0], 200);
}

}  // namespace
