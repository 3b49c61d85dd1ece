#pragma once
// Keeps a material's texture tiling in step with its node's scale, each frame, so that a fabric
// pattern keeps its size on a stretched part.
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace platform {
class Renderer;
}

namespace parvel {

class ScaleTileMaterialUtil : public platform::ComponentOf<ScaleTileMaterialUtil> {
 public:
  platform::Vec2 _baseScale{1.f, 1.f};
  bool _useLocalScale = false;
  platform::Renderer* _meshRenderer = nullptr;

  void Awake() override;
  void Update() override;
  // The tiling for the node's present scale.
  platform::Vec2 Tiling() const;
  void Apply();

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

}  // namespace parvel
