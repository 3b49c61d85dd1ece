#pragma once
// The scene-wide render state that an engine keeps globally: the sky material, the sun light and
// the ambient light. One object, bound in the project container.
#include <memory>

#include "platform/math/math.h"
#include "platform/render/material.h"

namespace platform {

class Light;

struct RenderSettings {
  std::shared_ptr<Material> skybox;  // shader "Sky", with "_AtmosphereThickness"
  Light* sun = nullptr;
  Vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.f};
};

}  // namespace platform
