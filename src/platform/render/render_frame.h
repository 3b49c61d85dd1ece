#pragma once
// One frame as the backend receives it: what the render system gathered from the scene (camera,
// lights, the items to draw in order of kind) with no scene graph left in it. Meshes and textures
// are shared pointers so that a backend can keep its uploads keyed by them and notice a release.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/render/texture.h"

namespace platform {

struct UiDrawList;

struct MeshDraw {
  std::shared_ptr<Mesh> mesh;
  size_t submesh = 0;
  const Material* material = nullptr;
  Mat4 model{1.f};
  uint32_t lightMask = 0xFFFFFFFFu;  // bit i: light i of the frame lights this item
  bool castShadows = true;
  bool receiveShadows = true;
  // Blend-shape weights (0..100) of a skinned mesh; empty for a plain mesh.
  std::vector<float> blendWeights;
  uint64_t rendererId = 0;  // keys the blended vertices of one skinned renderer
};

struct LineDraw {
  std::vector<Vec3> positions;  // world space
  float startWidth = 0.01f;
  float endWidth = 0.01f;
  Vec4 startColor{1.f};
  Vec4 endColor{1.f};
  uint64_t rendererId = 0;
};

struct TextDraw {
  std::string text;
  float characterSize = 0.05f;
  int fontSize = 48;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  Vec4 color{1.f};
  Vec4 backing{0.f};  // a box behind the text, of this colour; none while transparent
  Mat4 model{1.f};
  uint64_t rendererId = 0;
};

struct LightDraw {
  Vec3 direction{0.f, -1.f, 0.f};  // where the light travels, world space
  Vec3 color{1.f};                 // colour times intensity
};

struct FlareDraw {
  Vec2 viewport{0.5f};  // the sun's viewport position
  Vec4 color{1.f};
  float brightness = 1.f;
};

// The picture behind the app's content: a camera frame as a texture, or environment geometry
// drawn from the camera's pose (the simulated yard). A camera frame is the real light; the
// simulated yard takes the scene's sun and sky (`litByScene`), as the real world would.
struct BackgroundDraw {
  std::shared_ptr<Texture> image;
  bool litByScene = false;
  Vec4 skyZenith{0.35f, 0.55f, 0.85f, 1.f};
  Vec4 skyHorizon{0.80f, 0.87f, 0.95f, 1.f};
  bool drawSky = false;
  std::vector<MeshDraw> geometry;
  LightDraw light;
  Vec3 ambient{0.45f};
  bool drawSun = false;  // the sun's disc in the sky, in the light's colour
};

// The light a lawn or paving throws back up: about a third of the sky's light and of the key
// light's share that falls on it.
inline Vec3 GroundLight(const Vec3& sky, const LightDraw& key) {
  return (sky + key.color * std::max(-key.direction.y, 0.f)) * 0.3f;
}

struct ShadowDraw {
  bool enabled = false;
  int light = -1;  // index in lights
  float strength = 1.f;
  Mat4 lightViewProjection{1.f};
  int mapSize = 2048;
  float bias = 0.0015f;
  float normalBias = 0.01f;
};

struct RenderFrame {
  int width = 0;
  int height = 0;
  Mat4 view{1.f};
  Mat4 projection{1.f};
  Vec3 cameraPosition{0.f};
  Vec4 clearColor{0.f, 0.f, 0.f, 1.f};
  bool clearTransparent = false;  // transparent black: the browser's camera image shows behind
  int msaaSamples = 4;

  const BackgroundDraw* background = nullptr;  // camera image, drawn first
  const Material* sky = nullptr;               // sky material where no camera image is drawn
  Vec3 sunDirection{0.f, -1.f, 0.f};

  Vec3 ambient{0.35f};
  Vec3 groundLight{0.f};          // what the ground throws back up (GroundLight of the key light)
  std::vector<LightDraw> lights;  // at most kMaxLights are used
  ShadowDraw shadow;

  std::vector<MeshDraw> catchers;     // shader "ShadowCatcher": darken what is behind
  std::vector<MeshDraw> opaque;       // alpha modes Opaque and Mask, in scene order
  std::vector<MeshDraw> transparent;  // alpha mode Blend, farthest from the camera first
  std::vector<LineDraw> lines;
  std::vector<TextDraw> texts;
  std::vector<FlareDraw> flares;
  const UiDrawList* ui = nullptr;

  static constexpr int kMaxLights = 4;
};

}  // namespace platform
