/*
 * Feeds the authored place, date and time to a SunLightCalculation and lets simulated time run.
 * Inject has to come before Awake, which builds the calculation from a JSON resource and hangs the
 * lights under this node; Start and each Update then hand it the current inputs. Until that
 * succeeds the calculation pointer is null, and the methods that use it do nothing or return 0,
 * null or a fallback.
 */
#include "sun/sun_light.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/di/container.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace parvel {

// The fields are listed by hand, so a new setting has to be added here to survive copying.
// SunLightInitialised stays false and the injected pointers null, so the copy needs its own Inject
// and Awake to get its lights.
SunLight::SunLight(const SunLight& o)
    : ComponentOf(o),
      JSONFile(o.JSONFile),
      JSONString(o.JSONString),
      latitude(o.latitude),
      longitude(o.longitude),
      offsetUTC(o.offsetUTC),
      dayOfYear(o.dayOfYear),
      timeInHours(o.timeInHours),
      progressTime(o.progressTime),
      timeProgressFactor(o.timeProgressFactor),
      leapYear(o.leapYear),
      useOvercastSkyboxShader(o.useOvercastSkyboxShader),
      selectedVariant(o.selectedVariant),
      overcastFactor(o.overcastFactor),
      overrideAzimuth(o.overrideAzimuth),
      artisticSunAzimuth(o.artisticSunAzimuth),
      northDirection(o.northDirection),
      sceneLightLayerMask(o.sceneLightLayerMask),
      skyboxLightLayerMask(o.skyboxLightLayerMask),
      selectedLocationPreset(o.selectedLocationPreset),
      inspectorChanged(o.inspectorChanged) {}

void SunLight::Inject(platform::Container& c) {
  assets_ = c.TryResolve<platform::AssetDatabase>();
  renderSettings_ = c.TryResolve<platform::RenderSettings>();
}

void SunLight::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  // Each key falls back to the field's present value, so a key left out keeps it.
  latitude = ctx.Optional<float>(j, "latitude", latitude);
  longitude = ctx.Optional<float>(j, "longitude", longitude);
  offsetUTC = ctx.Optional<float>(j, "offsetUTC", offsetUTC);
  dayOfYear = ctx.Optional<int32_t>(j, "dayOfYear", dayOfYear);
  timeInHours = ctx.Optional<float>(j, "timeInHours", timeInHours);
  progressTime = ctx.Optional<bool>(j, "progressTime", progressTime);
  timeProgressFactor = ctx.Optional<float>(j, "timeProgressFactor", timeProgressFactor);
  leapYear = ctx.Optional<bool>(j, "leapYear", leapYear);
  useOvercastSkyboxShader = ctx.Optional<bool>(j, "useOvercastSkyboxShader", useOvercastSkyboxShader);
  selectedVariant = ctx.Optional<bool>(j, "selectedVariant", selectedVariant);
  overcastFactor = ctx.Optional<float>(j, "overcastFactor", overcastFactor);
  overrideAzimuth = ctx.Optional<bool>(j, "overrideAzimuth", overrideAzimuth);
  artisticSunAzimuth = ctx.Optional<float>(j, "artisticSunAzimuth", artisticSunAzimuth);
  northDirection = ctx.Optional<float>(j, "northDirection", northDirection);
  sceneLightLayerMask = platform::ReadLayerMask(j, "sceneLightLayerMask", ctx, sceneLightLayerMask);
  skyboxLightLayerMask = platform::ReadLayerMask(j, "skyboxLightLayerMask", ctx, skyboxLightLayerMask);
  selectedLocationPreset = ctx.Optional<int32_t>(j, "selectedLocationPreset", selectedLocationPreset);
}

void SunLight::InitialiseSunLight() {
  if (!assets_) {
    platform::LogLine("SunLight: no asset database to load \"" + std::string(kSunDataResource) + "\" from");
    return;
  }
  const auto text = assets_->TryReadResourceText(kSunDataResource);
  if (!text) {
    platform::Registry::Get().ReportSetupFault("SunLight: the sun data resource \"" +
                                               std::string(kSunDataResource) + "\" is missing");
    return;
  }
  // A NUL byte marks the resource as binary; it is reported here before the JSON parser sees it.
  if (text->find('\0') != std::string::npos) {
    platform::Registry::Get().ReportSetupFault("SunLight: the sun data resource \"" +
                                               std::string(kSunDataResource) + "\" is not a text");
    return;
  }
  try {
    // The type needs its namespace here because the member of the same name hides it. Work goes on
    // in a local, so an exception leaves SunLightCalculation null and SunLightInitialised false.
    auto calc = parvel::SunLightCalculation::CreateFromJSON(*text);
    platform::Node& sun = *node();
    // Each Create call returns a node only when it made one; a child that already exists is reused
    // and the result is null. The sun node takes over ownership, while calc keeps plain pointers
    // to the nodes.
    const platform::Vec3 pos = sun.position();
    // A made node keeps its local values when it becomes a child of the sun node.
    if (auto made = calc->CreateSkyboxLight(pos, skyboxLightLayerMask, sun, *assets_, renderSettings_))
      sun.AddChild(std::move(made));
    if (auto made = calc->CreateLensFlare(pos, sun, *assets_)) sun.AddChild(std::move(made));
    if (auto made = calc->CreateSceneLight(pos, sceneLightLayerMask, sun, *assets_))
      sun.AddChild(std::move(made));
    calc->SkyboxMaterial = renderSettings_ ? renderSettings_->skybox : nullptr;
    JSONFile = kSunDataResource;
    JSONString = *text;
    SunLightCalculation = std::move(calc);
    SunLightInitialised = true;
  } catch (const std::exception& e) {
    platform::Registry::Get().ReportSetupFault("SunLight: initialisation stopped, the sun data resource \"" +
                                               std::string(kSunDataResource) +
                                               "\" cannot be used: " + e.what());
  }
}

void SunLight::Awake() {
  if (!SunLightInitialised) InitialiseSunLight();
}

void SunLight::Start() {
  if (!SunLightCalculation) return;
  SunLightCalculation->SetSun(latitude, longitude, offsetUTC, dayOfYear, timeInHours, northDirection,
                              overcastFactor, artisticSunAzimuth, overrideAzimuth);
}

void SunLight::Update() {
  UpdateLight();
}

void SunLight::UpdateLight() {
  if (!SunLightCalculation) return;
  if (progressTime) {
    // A negative factor is set to 0, so time cannot run backwards.
    timeProgressFactor = std::max(timeProgressFactor, 0.f);
    const float dt = world() ? world()->clock().deltaTime : 0.f;
    // dt is in seconds: a factor of 3600 moves the sun one hour for each second, and 1 runs in
    // real time.
    timeInHours += dt / 3600.f * timeProgressFactor;
  }
  // Applies with progressTime off too, so SetTime(24, 0, 0) becomes 00:00 of the next day. Day 365
  // rolls over to 1, or to 366 first in a leap year.
  if (timeInHours >= 24.f) {
    dayOfYear += 1;
    timeInHours = 0.f;
    if ((dayOfYear == 366 && !leapYear) || (dayOfYear == 367 && leapYear)) dayOfYear = 1;
  }
  SunLightCalculation->SetSun(latitude, longitude, offsetUTC, dayOfYear, timeInHours, northDirection,
                              overcastFactor, artisticSunAzimuth, overrideAzimuth);
}

void SunLight::SetTime(int32_t HH, int32_t MM, int32_t SS) {
  // The factors are 1/60 and 1/3600: 14, 30, 0 gives 14.5. The arguments are not range-checked.
  timeInHours = (static_cast<float>(MM) * 0.016666668f + static_cast<float>(HH)) +
                static_cast<float>(SS) * 0.00027777778f;
}

int32_t SunLight::GetHours() const {
  return static_cast<int32_t>(std::floor(timeInHours));
}

int32_t SunLight::GetMinutes() const {
  return static_cast<int32_t>(std::floor((timeInHours - std::floor(timeInHours)) * 60.f));
}

int32_t SunLight::GetSeconds() const {
  const float f = timeInHours - std::floor(timeInHours);
  // Takes the whole minutes off the seconds of the hour: 10.2601 gives 936.36 - 15 * 60, so 36.
  return static_cast<int32_t>(std::floor(f * 3600.f - std::floor(f * 60.f) * 60.f));
}

float SunLight::GetSunAltitude() const {
  return SunLightCalculation ? SunLightCalculation->sunAltitude : 0.f;
}
float SunLight::GetSunAzimuth() const {
  return SunLightCalculation ? SunLightCalculation->sunAzimuth : 0.f;
}
platform::Light* SunLight::GetSceneLight() const {
  return SunLightCalculation ? SunLightCalculation->sceneLight : nullptr;
}
platform::Light* SunLight::GetSkyboxLight() const {
  return SunLightCalculation ? SunLightCalculation->skyboxLight : nullptr;
}
platform::LensFlare* SunLight::GetLensFlare() const {
  return SunLightCalculation ? SunLightCalculation->lensFlare : nullptr;
}

void SunLight::ChangeSceneLightLayer(uint32_t mask) {
  // Changes the live light only; sceneLightLayerMask keeps its value.
  if (platform::Light* light = GetSceneLight()) light->cullingMask = mask;
}

float SunLight::GetStarDomeDeclination() {
  if (!SunLightCalculation) return latitude;
  const float d1 = SunLightCalculation->DeclinationOfTheSun(dayOfYear);
  // The previous day's declination, with day 365 before day 1. Blending from it to today's over 24
  // hours lets one day run into the next: hour 0 gives the previous day's value, hour 12 the mean
  // of both.
  const float d0 = SunLightCalculation->DeclinationOfTheSun(dayOfYear == 1 ? 365 : dayOfYear - 1);
  const float t = std::clamp(timeInHours / 24.f, 0.f, 1.f);
  // The declination comes in radians and is turned into degrees to match latitude.
  return latitude + (d0 + (d1 - d0) * t) * 57.29578f;
}

}  // namespace parvel
