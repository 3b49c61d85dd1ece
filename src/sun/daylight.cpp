#include "sun/daylight.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "sun/sun_light_calculation.h"

namespace parvel {

using platform::Vec3;

namespace {
// The direct light of a high sun against the sky's: about 2.5 to 1 on a surface facing each.
constexpr float kFullSun = 1.1f;

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}
}  // namespace

float SolarElevation(float altitude) {
  return altitude > 180.f ? altitude - 360.f : altitude;
}

Daylight DaylightAt(float e, const Vec3& sunColour, float overcast) {
  overcast = std::clamp(overcast, 0.f, 1.f);
  Daylight d;
  d.sunUp = e > 0.f;
  // Direct light grows quickly over the first degrees (the air the beam crosses thins fast) and
  // is near its full strength from about 25 degrees up.
  const float direct =
      d.sunUp ? std::pow(std::clamp(std::sin(glm::radians(e)) / 0.42f, 0.f, 1.f), 0.6f) : 0.f;
  // The table's colours are those of the sun's disc; the light it throws is whiter once it has
  // cleared the haze of the horizon.
  const Vec3 tint =
      glm::mix(glm::clamp(sunColour, Vec3(0.f), Vec3(1.f)), Vec3(1.f), 0.35f * SmoothStep(4.f, 20.f, e));
  d.sun = tint * (kFullSun * direct * (1.f - 0.85f * overcast));
  // The sky's light: a blue-white day, a warmer dusk while the sun is within a few degrees of
  // the horizon, and a dim blue night once it is well below (civil twilight ends at -6 degrees).
  const Vec3 day(0.44f, 0.47f, 0.54f), dusk(0.30f, 0.25f, 0.24f), night(0.030f, 0.036f, 0.060f);
  const float daylight = SmoothStep(-7.f, 12.f, e);
  const float warm = SmoothStep(-6.f, 0.f, e) * (1.f - SmoothStep(2.f, 14.f, e));
  d.sky = glm::mix(glm::mix(night, day, daylight), dusk, warm * 0.5f) * (1.f + 0.25f * overcast * daylight);
  // The seen sky: full at day, a red horizon at sunrise and sunset, dark blue at night.
  const float seen = glm::mix(0.07f, 1.f, daylight);
  d.zenithTint = Vec3(seen) * glm::mix(Vec3(1.f), Vec3(0.75f, 0.8f, 1.f), warm);
  d.horizonTint = Vec3(seen) * glm::mix(Vec3(1.f), Vec3(1.25f, 0.78f, 0.55f), warm);
  return d;
}

Daylight ApplyDaylight(SunLightCalculation& calc, float overcast, platform::RenderSettings* settings) {
  Vec3 colour(1.f);
  try {
    colour = Vec3(calc.SunlightColor(calc.sunAltitude, overcast));
  } catch (const std::out_of_range& e) {
    // Sun data without full tables: a white sun, dimmed by the elevation all the same.
    platform::LogLine(std::string("Daylight: a white sun, the sun data has no colour here: ") + e.what());
  }
  const Daylight d = DaylightAt(SolarElevation(calc.sunAltitude), colour, overcast);
  if (calc.sceneLight) {
    calc.sceneLight->color = platform::Vec4(d.sun, 1.f);
    calc.sceneLight->intensity = 1.f;
  }
  if (calc.lensFlare) calc.lensFlare->color = platform::Vec4(colour, 1.f);
  if (settings) {
    settings->ambientLight = platform::Vec4(d.sky, 1.f);
    settings->skyZenithTint = d.zenithTint;
    settings->skyHorizonTint = d.horizonTint;
  }
  return d;
}

}  // namespace parvel
