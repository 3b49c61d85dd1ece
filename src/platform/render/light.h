#pragma once
// Scene lights and the lens flare: data for the backend.
#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace platform {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };
enum class LightShadowResolution { FromQualitySettings, Low, Medium, High, VeryHigh };

class Light : public ComponentOf<Light> {
 public:
  LightType type = LightType::Directional;
  Vec4 color{1.f};
  float intensity = 1.f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 1.f;
  LightShadowResolution shadowResolution = LightShadowResolution::FromQualitySettings;
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers lit by this light
  // Shines along the node's forward.

  // "lightType", "color" [r,g,b,a], "intensity", "shadows", "shadowStrength", "shadowResolution",
  // "cullingMask" (a number or a list of layer names).
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;
};

class LensFlare : public ComponentOf<LensFlare> {
 public:
  float brightness = 1.f;
  Vec4 color{1.f};
  float fadeSpeed = 3.f;

  template <typename V>
  void Fields(V& v) {
    v.Optional("brightness", brightness);
    v.Color("color", color);
    v.Optional("fadeSpeed", fadeSpeed);
  }
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;
};

// A layer mask from a number or a list of layer names.
uint32_t ReadLayerMask(const nlohmann::json& data, const std::string& field, LoadContext& ctx,
                       uint32_t fallback);

}  // namespace platform
