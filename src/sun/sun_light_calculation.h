#pragma once
// The sun's altitude and azimuth from a place, a day of the year and a local clock time, and the
// placement of the scene light, the skybox light and the lens flare from them. Single precision
// throughout (the rounding of the equation-of-time term aside), with an exact-equality cache of
// the inputs so that an unchanged frame costs only the comparisons.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {
class AssetDatabase;
class LensFlare;
class Light;
class Material;
class Node;
struct RenderSettings;
}  // namespace platform

namespace parvel {

// Rounds to the nearest integer, halves to the even one.
double RoundHalfToEven(double value);

class SunLightCalculation {
 public:
  // Builds the calculation from the sun data text; only the two colour tables are read.
  // Throws std::runtime_error for a text that is not a JSON object or tables of another shape.
  static std::unique_ptr<SunLightCalculation> CreateFromJSON(const std::string& jsonString);

  // Find the light object among the direct children of the sun node (by name, the last match
  // wins) or make it from the packaged template. A node made here is returned detached for the
  // caller to parent; nullptr when an existing child serves.
  std::unique_ptr<platform::Node> CreateSkyboxLight(const platform::Vec3& pos, uint32_t skyboxLightLayerMask,
                                                    platform::Node& sun, platform::AssetDatabase& assets,
                                                    platform::RenderSettings* renderSettings);
  std::unique_ptr<platform::Node> CreateLensFlare(const platform::Vec3& pos, platform::Node& sun,
                                                  platform::AssetDatabase& assets);
  std::unique_ptr<platform::Node> CreateSceneLight(const platform::Vec3& pos, uint32_t sceneLightLayerMask,
                                                   platform::Node& sun, platform::AssetDatabase& assets);

  void SetSun(float latitude, float longitude, float offsetUTC, int32_t dayOfYear, float timeInHours,
              float northDirection, float overcastFactor, float artisticSunAzimuth, bool overrideAzimuth);
  // Declination in radians.
  float DeclinationOfTheSun(int32_t dayOfYear);
  // Colour for an altitude in the [0, 360) convention. Throws std::out_of_range when the
  // corrected altitude falls outside the tables.
  platform::Vec4 SunlightColor(float altitude, float overcastFactor);

  std::vector<platform::Vec4> sunColorClear;
  std::vector<platform::Vec4> sunColorOC;
  platform::Light* skyboxLight = nullptr;
  platform::Light* sceneLight = nullptr;
  platform::Node* skyboxLightTransform = nullptr;
  platform::Node* sceneLightTransform = nullptr;
  platform::LensFlare* lensFlare = nullptr;
  platform::Node* lensFlareTransform = nullptr;
  std::shared_ptr<platform::Material> SkyboxMaterial;
  float cosLatitude = 0.f, sinLatitude = 0.f;
  float cosDeclination = 0.f, sinDeclination = 0.f;
  float EquationOfTime = 0.f;
  float hourAngle = 0.f;
  float azimuth = 0.f;
  float altitude = 0.f;
  float colorAltitude = 0.f;
  int32_t floorAlt = 0;
  platform::Vec4 clearColor{0.f}, OCColor{0.f};
  float W = 0.f, A = 0.f, B = 0.f, C = 0.f, D = 0.f;
  float WD = 0.f, AD = 0.f, BD = 0.f;
  float sunAltitude = 0.f, sunAzimuth = 0.f;
  float lastLatitude = 0.f, lastLongitude = 0.f, lastOffsetUTC = 0.f;
  int32_t lastDayOfYear = 0;
  float lastTimeInHours = 0.f, lastOvercastFactor = 0.f;
  bool lastOverrideAzimuth = false;
  float lastArtisticSunAzimuth = 0.f, lastNorthDirection = 0.f;

  // The lens flare brightness and sky thickness for an altitude in the [0, 360) convention.
  static float FlareBrightness(float altitude);
  static float AtmosphereThickness(float altitude);

 private:
  bool cached_ = false;  // the cache starts empty: the first SetSun always computes
};

}  // namespace parvel
