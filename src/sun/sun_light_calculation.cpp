/*
 * Computes where the sun stands for a place, date and time and turns the lights towards it.
 * CreateFromJSON loads the colour tables, the three Create methods find or make the nodes, and
 * SetSun derives declination, equation of time, hour angle, azimuth and altitude in that order and
 * writes them out. The Create methods have to run before the first SetSun, since a call with equal
 * inputs returns at once and would leave new nodes unplaced. Altitudes below the horizon are kept
 * as 360 plus the negative angle, the form the colour, flare and atmosphere methods expect.
 */
#include "sun/sun_light_calculation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/scene/node.h"

namespace parvel {

using platform::Vec3;
using platform::Vec4;

namespace {
// The constants are written as the single-precision values they stand for.
constexpr float kDeg = 0.017453292f;
// Degrees per day: a full circle takes 360 / 0.9856533, about 365.24 days.
constexpr float kW = 0.9856533f;

std::vector<Vec4> ReadTable(const nlohmann::json& doc, const char* field) {
  std::vector<Vec4> out;
  // A missing or null table is allowed and stays empty; SunlightColor throws when it needs an
  // entry from it.
  if (!doc.contains(field) || doc.at(field).is_null()) return out;
  const auto& list = doc.at(field);
  if (!list.is_array()) throw std::runtime_error(std::string("sun data: ") + field + " is not a list");
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& c = list[i];
    if (!c.is_object())
      throw std::runtime_error(std::string("sun data: ") + field + "[" + std::to_string(i) +
                               "] is not a colour");
    Vec4 v{0.f, 0.f, 0.f, 0.f};
    const char* keys[] = {"r", "g", "b", "a"};
    for (int k = 0; k < 4; ++k) {
      if (!c.contains(keys[k])) continue;
      if (!c[keys[k]].is_number())
        throw std::runtime_error(std::string("sun data: ") + field + "[" + std::to_string(i) + "]." +
                                 keys[k] + " is not a number");
      v[k] = c[keys[k]].get<float>();
    }
    out.push_back(v);
  }
  return out;
}

Vec4 Lerp(const Vec4& a, const Vec4& b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return a + (b - a) * t;
}

// Direct child by name, the last one found winning; else a copy of the packaged template.
platform::Node* FindOrMake(platform::Node& sun, const std::string& name, platform::AssetDatabase& assets,
                           std::unique_ptr<platform::Node>& made) {
  platform::Node* found = nullptr;
  for (const auto& child : sun.children())
    if (child->name() == name) found = child.get();
  // A found child leaves `made` null. Otherwise `made` holds the only ownership, and the returned
  // pointer is valid only while that node lives.
  if (found) return found;
  made = assets.ResourceTemplate("Quorvane/" + name).CloneTree();
  made->SetName(name);
  return made.get();
}
}  // namespace

double RoundHalfToEven(double value) {
  const double r = std::round(value);  // halves away from zero
  // A fraction of exactly one half goes to the even neighbour: 2.5 gives 2 * round(1.25) = 2 and
  // 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return r;
}

std::unique_ptr<SunLightCalculation> SunLightCalculation::CreateFromJSON(const std::string& jsonString) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(jsonString);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("sun data is not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) throw std::runtime_error("sun data is not a JSON object");
  auto calc = std::make_unique<SunLightCalculation>();
  calc->sunColorClear = ReadTable(doc, "sunColorClear");
  calc->sunColorOC = ReadTable(doc, "sunColorOC");
  return calc;
}

std::unique_ptr<platform::Node> SunLightCalculation::CreateSkyboxLight(
    const Vec3& pos, uint32_t mask, platform::Node& sun, platform::AssetDatabase& assets,
    platform::RenderSettings* renderSettings) {
  std::unique_ptr<platform::Node> made;
  skyboxLightTransform = FindOrMake(sun, "SL_SkyboxLight", assets, made);
  skyboxLightTransform->SetPosition(pos);
  skyboxLight = skyboxLightTransform->GetComponent<platform::Light>();
  if (!skyboxLight) skyboxLight = skyboxLightTransform->AddComponent<platform::Light>();
  skyboxLight->type = platform::LightType::Directional;
  skyboxLight->intensity = 8.f;
  skyboxLight->cullingMask = mask;
  if (renderSettings) renderSettings->sun = skyboxLight;
  return made;
}

std::unique_ptr<platform::Node> SunLightCalculation::CreateLensFlare(const Vec3& pos, platform::Node& sun,
                                                                     platform::AssetDatabase& assets) {
  std::unique_ptr<platform::Node> made;
  lensFlareTransform = FindOrMake(sun, "SL_LensFlare", assets, made);
  lensFlareTransform->SetPosition(pos);
  lensFlare = lensFlareTransform->GetComponent<platform::LensFlare>();
  if (!lensFlare) lensFlare = lensFlareTransform->AddComponent<platform::LensFlare>();
  return made;
}

std::unique_ptr<platform::Node> SunLightCalculation::CreateSceneLight(const Vec3& pos, uint32_t mask,
                                                                      platform::Node& sun,
                                                                      platform::AssetDatabase& assets) {
  std::unique_ptr<platform::Node> made;
  sceneLightTransform = FindOrMake(sun, "SL_SceneLight", assets, made);
  sceneLightTransform->SetPosition(pos);
  sceneLight = sceneLightTransform->GetComponent<platform::Light>();
  if (!sceneLight) sceneLight = sceneLightTransform->AddComponent<platform::Light>();
  sceneLight->type = platform::LightType::Directional;
  sceneLight->intensity = 1.f;
  sceneLight->cullingMask = mask;
  return made;
}

float SunLightCalculation::DeclinationOfTheSun(int32_t dayOfYear) {
  const float n = static_cast<float>(dayOfYear);
  WD = kW;
  AD = (n + 10.f) * kW;
  BD = AD + 1.9136789f * std::sin((n - 2.f) * kW * kDeg);
  // In radians. The asin argument stays within ±0.39778852, so the result stays within about
  // ±23.44 degrees; day 172 gives a BD of about 179.8 and nearly reaches the upper end.
  return -std::asin(std::cos(BD * kDeg) * 0.39778852f);
}

void SunLightCalculation::SetSun(float latitude, float longitude, float offsetUTC, int32_t dayOfYear,
                                 float timeInHours, float northDirection, float overcastFactor,
                                 float artisticSunAzimuth, bool overrideAzimuth) {
  // Compares the raw inputs, before clamping. cached_ makes the first call compute whatever the
  // stored values are.
  if (cached_ && latitude == lastLatitude && longitude == lastLongitude && offsetUTC == lastOffsetUTC &&
      dayOfYear == lastDayOfYear && timeInHours == lastTimeInHours && overcastFactor == lastOvercastFactor &&
      overrideAzimuth == lastOverrideAzimuth && artisticSunAzimuth == lastArtisticSunAzimuth &&
      northDirection == lastNorthDirection)
    return;
  cached_ = true;
  lastLatitude = latitude;
  lastLongitude = longitude;
  lastOffsetUTC = offsetUTC;
  lastDayOfYear = dayOfYear;
  lastTimeInHours = timeInHours;
  lastOvercastFactor = overcastFactor;
  lastOverrideAzimuth = overrideAzimuth;
  lastArtisticSunAzimuth = artisticSunAzimuth;
  lastNorthDirection = northDirection;

  latitude = std::clamp(latitude, -90.f, 90.f);
  longitude = std::clamp(longitude, -180.f, 180.f);
  offsetUTC = std::clamp(offsetUTC, -12.f, 14.f);
  dayOfYear = std::clamp(dayOfYear, 1, 366);
  timeInHours = std::clamp(timeInHours, 0.f, 24.f);
  artisticSunAzimuth = std::clamp(artisticSunAzimuth, 0.f, 360.f);
  northDirection = std::clamp(northDirection, 0.f, 360.f);

  const float phi = latitude * kDeg;
  cosLatitude = std::cos(phi);
  sinLatitude = std::sin(phi);

  D = DeclinationOfTheSun(dayOfYear);
  sinDeclination = std::sin(D);
  cosDeclination = std::cos(D);

  const float n = static_cast<float>(dayOfYear);
  W = kW;
  A = (n + 10.f) * W;
  B = A + 1.9136789f * std::sin((n - 2.f) * W * kDeg);
  // C counts half turns. atan returns only -90 to 90 degrees, so the difference is off by whole
  // half turns, which subtracting the rounded C removes.
  C = (A + std::atan(std::tan(B * kDeg) / 0.91747713f) * -57.29578f) / 180.f;
  const double roundedC = RoundHalfToEven(static_cast<double>(C));
  // A half turn is 720 minutes, and / 60 makes hours: a remainder of 0.01 gives 0.12 h.
  EquationOfTime = (C - static_cast<float>(roundedC)) * 720.f / 60.f;

  // In radians, 0 at solar noon: at longitude 15, offset 1 and 12:00 the terms 1 + 12 - 1 - 12
  // cancel and only EquationOfTime is left.
  hourAngle = (longitude / 15.f + timeInHours - offsetUTC - 12.f + EquationOfTime) * 15.f * kDeg;

  // Clockwise from north: with declination 0 and an hour angle of -90 degrees it is about atan2(1,
  // 0), 90 degrees or east. atan2 gives -pi to pi, so a negative result gets a full turn added.
  float a = std::atan2(-(cosDeclination * std::sin(hourAngle)),
                       sinDeclination * cosLatitude - cosDeclination * std::cos(hourAngle) * sinLatitude);
  if (a < 0.f) a += 6.2831855f;
  const float trueAzimuth = a / kDeg;

  float h =
      std::asin(sinDeclination * sinLatitude + cosDeclination * std::cos(hourAngle) * cosLatitude) / kDeg;
  // An altitude of -10 is stored as 350, which is the same rotation but lets the methods below
  // tell it from a sun above the horizon.
  if (h < 0.f) h += 360.f;

  if (overrideAzimuth) {
    azimuth = artisticSunAzimuth;
  } else {
    // Both parts are at most 360, so one subtraction is enough: 350 + 20 gives 10.
    const float s = trueAzimuth + northDirection;
    azimuth = s >= 360.f ? s - 360.f : s;
  }
  altitude = h;

  if (skyboxLightTransform) skyboxLightTransform->SetEulerAngles(Vec3(altitude, azimuth, 0.f));
  // The scene light and the flare stay at pitch 0 while the sun is below the horizon; the skybox
  // light above follows it down.
  const float clampedPitch = (altitude > 90.f || altitude < 0.f) ? 0.f : altitude;
  if (sceneLightTransform) sceneLightTransform->SetEulerAngles(Vec3(clampedPitch, azimuth, 0.f));
  if (lensFlareTransform) lensFlareTransform->SetEulerAngles(Vec3(clampedPitch, azimuth, 0.f));

  if (skyboxLight) skyboxLight->color = Vec4(1.f);
  if (lensFlare) {
    // Copies the colour the scene light has at this moment; SetSun itself does not set that
    // colour.
    if (sceneLight) lensFlare->color = sceneLight->color;
    lensFlare->brightness = FlareBrightness(altitude);
  }
  if (SkyboxMaterial) SkyboxMaterial->SetFloat("_AtmosphereThickness", AtmosphereThickness(altitude));

  sunAltitude = altitude;
  sunAzimuth = azimuth;
}

float SunLightCalculation::FlareBrightness(float alt) {
  // Rises from 0.22 at the horizon to 0.5 at 1.4 degrees.
  if (alt <= 90.f) return std::clamp(alt * 0.2f + 0.22f, 0.f, 0.5f);
  // Fades from 0.22 at 360 to 0 at 355, five degrees below the horizon, and so meets the first
  // branch without a jump.
  return std::clamp((alt - 355.f) * 0.2f, 0.f, 1.f) * 0.22f;
}

float SunLightCalculation::AtmosphereThickness(float alt) {
  // Grows from 1 at the horizon to 2 at 335, 25 degrees below it, and stays there further down.
  if (alt > 180.f && alt < 360.f) return std::clamp((360.f - alt) * 0.04f + 1.f, 1.f, 2.f);
  return 1.f;
}

Vec4 SunLightCalculation::SunlightColor(float alt, float overcastFactor) {
  float c;
  // The tables start 15 degrees below the horizon with one entry a degree: 345 maps to 0, the
  // horizon to 15 and 90 to 105. An altitude of 20.5 gives 35.5, halfway between entries 35 and
  // 36.
  if (alt >= 0.f && alt <= 90.f) {
    c = alt + 15.f;
  } else if (alt > 90.f && alt <= 180.f) {
    c = 105.f;
  } else if (alt > 180.f && alt < 345.f) {
    c = 0.f;
  } else if (alt >= 345.f) {
    c = alt - 345.f;
  } else {
    c = alt;  // negative: not produced by SetSun, used as it is
  }
  colorAltitude = c;
  floorAlt = static_cast<int32_t>(std::floor(c));
  auto lookup = [this, c](const std::vector<Vec4>& table, const char* name) {
    // Blending needs the next entry as well, so the sun at 90 degrees takes a table of at least
    // 107 entries.
    if (floorAlt < 0 || static_cast<size_t>(floorAlt) + 1 >= table.size())
      throw std::out_of_range(std::string("sun colour table ") + name + " has no entry " +
                              std::to_string(floorAlt + 1) + " (size " + std::to_string(table.size()) + ")");
    return Lerp(table[static_cast<size_t>(floorAlt)], table[static_cast<size_t>(floorAlt) + 1],
                c - static_cast<float>(floorAlt));
  };
  clearColor = lookup(sunColorClear, "sunColorClear");
  // With no overcast the second table is not read and may be empty.
  if (overcastFactor == 0.f) return clearColor;
  OCColor = lookup(sunColorOC, "sunColorOC");
  return Lerp(clearColor, OCColor, overcastFactor);
}

}  // namespace parvel
