#pragma once
// A swatch of the colour rows: the scheme's swatch picture, the tap target and the check mark.
#include "ui/ui_collection_cell.h"

namespace platform {
class Button;
class RawImage;
}  // namespace platform

namespace parvel {

class UIRadioElement;

class ProductColorView : public platform::ComponentOf<ProductColorView, UICollectionCell> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;

  platform::RawImage* colorImage() const { return _colorImage; }
  platform::Button* button() const { return _button; }
  UIRadioElement* radioElement() const { return _radioElement; }

  platform::RawImage* _colorImage = nullptr;
  platform::Button* _button = nullptr;
  UIRadioElement* _radioElement = nullptr;
};

}  // namespace parvel
