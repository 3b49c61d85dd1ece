#pragma once
// A material of the colour catalogue as a data asset:
// {"type": "Material", "id": "...", "shader": "Standard", "colors": {"_Color": [r, g, b, a]},
//  "floats": {"_Glossiness": 0.3}, "textures": {"_MainTex": "catalogue/textures/x.png", "_OcclusionMap":
//  null}, "mainTextureScale": [1, 1]}
// Texture paths are below the content folder; a null texture declares the slot without filling it.
#include <memory>

#include "platform/content/asset.h"
#include "platform/render/material.h"

namespace platform {

// Fills a material from the authored fields above ("shader", "colors", "floats", "textures",
// "mainTextureScale"); a plain "color" sets "_Color".
void ReadMaterial(const nlohmann::json& data, LoadContext& ctx, Material& material);

class MaterialAsset : public Asset {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  // Shared by every renderer that wears it; renderers that change it clone it first.
  const std::shared_ptr<Material>& material() const { return material_; }

 private:
  std::shared_ptr<Material> material_ = std::make_shared<Material>();
};

}  // namespace platform
