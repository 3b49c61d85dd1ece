#pragma once
// One entry of the colour catalogue: a name term, a swatch image and the material each colour
// slot wears in it.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/render/material.h"

namespace parvel {

class ColorIdentifier;

class ColorScheme : public platform::Asset {
 public:
  struct ColorCouple {
    const ColorIdentifier* _colorIdentifier = nullptr;
    std::shared_ptr<platform::Material> _material;
    const ColorIdentifier* identifier() const { return _colorIdentifier; }
    const std::shared_ptr<platform::Material>& material() const { return _material; }
  };

  std::string _schemeName;
  std::string _referenceImage;  // swatch image, a path below the content folder
  std::vector<ColorCouple> _colorCouples;

  const std::string& schemeName() const { return _schemeName; }
  const std::string& referenceImage() const { return _referenceImage; }
  const std::vector<ColorCouple>& ColorCouples() const { return _colorCouples; }
  void SetColorCouples(std::vector<ColorCouple> couples) { _colorCouples = std::move(couples); }

  // The material of the first couple for this very identifier, or none.
  std::shared_ptr<platform::Material> FindMaterial(const ColorIdentifier* identifier) const;

  // {"_schemeName": term, "_referenceImage": path, "_colorCouples": [{"_colorIdentifier": id, "_material":
  // id}]}
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

}  // namespace parvel
