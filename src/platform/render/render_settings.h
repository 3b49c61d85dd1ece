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
  // How the sun's height tints the sky of a simulated camera image (one the scene's light
  // lights); a real camera picture keeps its own.
  Vec3 skyZenithTint{1.f};
  Vec3 skyHorizonTint{1.f};

  // Shadow map of the sun: square size in texels, depth bias (in the map's 0..1 depth) and the
  // offset along the receiver's normal (metres) that keep lit surfaces from shadowing themselves.
  int shadowMapSize = 2048;
  float shadowBias = 0.0015f;
  float shadowNormalBias = 0.01f;
  // Samples of the offscreen framebuffer; the backend clamps to what the driver offers.
  int msaaSamples = 4;
  // The browser shows its own camera image behind the frame (WebXR): the frame is cleared to
  // transparent, with neither the simulated camera image nor the sky.
  bool transparentBackground = false;
};

}  // namespace platform
