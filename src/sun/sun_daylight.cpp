/*
 * Turns the scene sun's altitude and overcast factor into daylight for the scene. Start applies it
 * once regardless; LateUpdate repeats it only when either value has changed, so it follows the sun
 * placed in Update.
 */
#include "sun/sun_daylight.h"

#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/render/render_settings.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "sun/sun_light.h"

namespace parvel {

void SunDaylight::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void SunDaylight::Inject(platform::Container& c) {
  renderSettings_ = c.TryResolve<platform::RenderSettings>();
}

void SunDaylight::Start() {
  if (!sunLight) sunLight = node()->GetComponent<SunLight>();
  Apply(true);
}

void SunDaylight::LateUpdate() {
  Apply(false);
}

void SunDaylight::Apply(bool always) {
  if (!sunLight || !sunLight->SunLightCalculation) return;
  SunLightCalculation& calc = *sunLight->SunLightCalculation;
  // Exact comparison is enough, because the stored altitude stays bit for bit the same until
  // SetSun computes again.
  if (!always && calc.sunAltitude == lastAltitude_ && sunLight->overcastFactor == lastOvercast_) return;
  lastAltitude_ = calc.sunAltitude;
  lastOvercast_ = sunLight->overcastFactor;
  daylight_ = ApplyDaylight(calc, sunLight->overcastFactor, renderSettings_);
}

}  // namespace parvel
