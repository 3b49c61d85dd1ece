#pragma once
// Holds the skinned mesh of a repeated element, for the animators that set its blend shapes.
#include "platform/scene/component.h"

namespace platform {
class SkinnedMeshRenderer;
}

namespace parvel {

class RendererReference : public platform::ComponentOf<RendererReference> {
 public:
  platform::SkinnedMeshRenderer* renderer = nullptr;
  platform::SkinnedMeshRenderer* Renderer() const { return renderer; }

  // "renderer": a node path; without it the node's own skinned mesh.
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

// An authoring aid of the colour catalogue; it does nothing while the app runs.
class BatchMaterialCreator : public platform::ComponentOf<BatchMaterialCreator> {
 public:
  std::string MyTextArea;
  std::string folderMaterial;
  std::string folderSO;
  std::string shader;
  void GenerateMaterials() {}
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

}  // namespace parvel
