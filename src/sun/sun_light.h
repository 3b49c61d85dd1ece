#pragma once
// The sun of the virtual scene: holds the sun's inputs, owns the solar calculation and has it
// find or make the scene light, the skybox light and the lens flare as children of this node;
// places the sun once before the first frame and then every frame. Simulated time can run on.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "sun/sun_light_calculation.h"

namespace platform {
class AssetDatabase;
class LensFlare;
class Light;
struct RenderSettings;
}  // namespace platform

namespace parvel {

class SunLight : public platform::ComponentOf<SunLight> {
 public:
  static constexpr const char* kSunDataResource = "Quorvane/SunDataResource";

  SunLight() = default;
  // A copy keeps the authored settings; the calculation and its lights belong to the original.
  SunLight(const SunLight& other);

  std::string JSONFile;  // path of the loaded sun data resource
  std::string JSONString;
  std::unique_ptr<parvel::SunLightCalculation> SunLightCalculation;
  float latitude = 0.f;
  float longitude = 0.f;
  float offsetUTC = 0.f;
  int32_t dayOfYear = 1;
  float timeInHours = 12.f;
  bool progressTime = false;
  float timeProgressFactor = 1.f;
  bool leapYear = false;
  bool useOvercastSkyboxShader = false;
  bool selectedVariant = false;
  float overcastFactor = 0.f;
  bool overrideAzimuth = false;
  float artisticSunAzimuth = 0.f;
  float northDirection = 0.f;
  uint32_t sceneLightLayerMask = 0xFFFFFFFFu;
  uint32_t skyboxLightLayerMask = 0u;
  int32_t selectedLocationPreset = 0;
  bool SunLightInitialised = false;
  bool inspectorChanged = false;

  void InitialiseSunLight();
  void SetTime(int32_t HH, int32_t MM, int32_t SS);
  int32_t GetHours() const;
  int32_t GetMinutes() const;
  int32_t GetSeconds() const;
  float GetSunAltitude() const;
  float GetSunAzimuth() const;
  platform::Light* GetSceneLight() const;
  platform::Light* GetSkyboxLight() const;
  platform::LensFlare* GetLensFlare() const;
  void ChangeSceneLightLayer(uint32_t mask);
  float GetStarDomeDeclination();
  void UpdateLight();

  void Inject(platform::Container& c) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  platform::AssetDatabase* assets_ = nullptr;
  platform::RenderSettings* renderSettings_ = nullptr;
};

}  // namespace parvel
