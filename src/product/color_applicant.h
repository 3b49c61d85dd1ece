#pragma once
// Marks a renderer part of a product model with the colour slot it wears and the colour-scheme
// set that colours it.
#include <memory>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace platform {
class Renderer;
}

namespace parvel {

class ColorIdentifier;

class ColorApplicant : public platform::ComponentOf<ColorApplicant> {
 public:
  const ColorIdentifier* _identifier = nullptr;
  int32_t _setIndex = 0;
  int32_t targetMaterialIndex = 0;
  bool ignoreAO = false;
  platform::Renderer* _renderer = nullptr;

  const ColorIdentifier* identifier() const { return _identifier; }
  int32_t setIndex() const { return _setIndex; }

  // Puts the material at targetMaterialIndex when setIdx is this part's set.
  void ApplyMaterial(const std::shared_ptr<platform::Material>& material, int setIdx);
  // Puts the texture into the "_OcclusionMap" slot of this renderer's own copy of the material.
  void ApplyAO(const std::shared_ptr<platform::Texture>& aoTexture, int setIdx);

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;

 private:
  platform::Renderer& renderer();
};

}  // namespace parvel
