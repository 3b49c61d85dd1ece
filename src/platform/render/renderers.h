#pragma once
// Renderer components: what a backend draws. They hold data only; drawing is the backend's.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

enum class ShadowCasting { Off, On };
// What a renderer draws, so that the render system need not ask its type.
enum class RendererKind { Mesh, Skinned, Line, Text, Other };

// Base of everything drawn with materials.
class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;  // shared; clone before changing one alone
  ShadowCasting shadowCasting = ShadowCasting::On;
  bool receiveShadows = true;
  // The node's own material at a slot, cloned from the shared one on first use.
  Material& InstanceMaterial(size_t slot);
  std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  // "materials": material asset ids or inline materials; "castShadows", "receiveShadows".
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  virtual RendererKind kind() const { return RendererKind::Other; }
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;

 protected:
  Renderer() = default;
  Renderer(const Renderer& o) = default;
};

class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
 public:
  std::shared_ptr<Mesh> mesh;
  RendererKind kind() const override { return RendererKind::Mesh; }
  // Adds "mesh": a unit primitive by name ("box", "plane" (XZ), "quad" (XY), ...) that the node's
  // scale sizes, or an authored primitive with its own size (see MakePrimitiveMesh).
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  // World bounds of the mesh under the node's transform.
  Bounds WorldBounds() const;
};

// A mesh with blend-shape weights (0 to 100 each, as authored in 3D tools).
class SkinnedMeshRenderer : public ComponentOf<SkinnedMeshRenderer, Renderer> {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<float> blendShapeWeights;
  RendererKind kind() const override { return RendererKind::Skinned; }
  float GetBlendShapeWeight(size_t i) const {
    return i < blendShapeWeights.size() ? blendShapeWeights[i] : 0.f;
  }
  void SetBlendShapeWeight(size_t i, float w) {
    if (blendShapeWeights.size() <= i) blendShapeWeights.resize(i + 1, 0.f);
    blendShapeWeights[i] = w;
  }
};

class LineRenderer : public ComponentOf<LineRenderer, Renderer> {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.01f;
  float endWidth = 0.01f;
  Vec4 startColor{1.f};
  Vec4 endColor{1.f};
  RendererKind kind() const override { return RendererKind::Line; }
  // Adds "positions", "useWorldSpace", "width" (or "startWidth", "endWidth"), "color" (or
  // "startColor", "endColor").
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A text label in the 3D scene.
class TextMesh : public ComponentOf<TextMesh, Renderer> {
 public:
  std::string text;
  float characterSize = 0.05f;  // metres per em
  int fontSize = 48;            // pixels of the glyph atlas
  TextAnchor anchor = TextAnchor::MiddleCenter;
  Vec4 color{1.f};
  // A box of this colour behind the text, a little larger than it (transparent: none), so that
  // it reads on a pale or busy ground.
  Vec4 backing{0.f};
  RendererKind kind() const override { return RendererKind::Text; }
  // Adds "text", "characterSize", "fontSize", "color", "backing".
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
};

}  // namespace platform
