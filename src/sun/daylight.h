#pragma once
// The light of the sky and the sun for a solar elevation: the same light falls on the product,
// the yard and the sky, so the hour and the day read the same on every surface. Colours are
// what the renderer multiplies the surfaces' albedo with (no exposure step follows).
#include "platform/math/math.h"

namespace parvel {

struct Daylight {
  platform::Vec3 sun{0.f};  // direct light: colour times strength; black below the horizon
  platform::Vec3 sky{0.f};  // the sky's light on a surface that sees all of it
  // How the seen sky is tinted against its clear-noon colours, at the zenith and the horizon.
  platform::Vec3 zenithTint{1.f};
  platform::Vec3 horizonTint{1.f};
  bool sunUp = false;
};

// Elevation in degrees (negative below the horizon) from an altitude in the [0, 360) convention.
float SolarElevation(float altitude);

// `sunColour` is the colour of the sun's disc for this elevation (the sun data's table): warm
// near the horizon, white high up. The overcast factor (0..1) moves light from the sun to the sky.
Daylight DaylightAt(float elevationDegrees, const platform::Vec3& sunColour, float overcast = 0.f);

}  // namespace parvel

namespace platform {
struct RenderSettings;
}

namespace parvel {

class SunLightCalculation;

// Lights the scene for the calculation's last placement: the scene light (and the flare) takes
// the sun's colour and strength, the render settings the sky's light and tint. Returns what it set.
Daylight ApplyDaylight(SunLightCalculation& calculation, float overcast, platform::RenderSettings* settings);

}  // namespace parvel
