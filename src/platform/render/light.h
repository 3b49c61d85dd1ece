#pragma once
// Scene lights and the lens flare: data for the backend.
#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace platform {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public ComponentOf<Light> {
 public:
  LightType type = LightType::Directional;
  Vec4 color{1.f};
  float intensity = 1.f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 1.f;
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers lit by this light
  // Shines along the node's forward.
};

class LensFlare : public ComponentOf<LensFlare> {
 public:
  float brightness = 1.f;
  Vec4 color{1.f};
  float fadeSpeed = 3.f;
};

}  // namespace platform
