#pragma once
// A swatch of the colour rows: the scheme's swatch picture, its name, the tap target and the
// check mark.
#include "ui/ui_collection_cell.h"

namespace platform {
class Button;
class RawImage;
class Text;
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
  platform::Text* nameLabel() const { return _nameLabel; }

  platform::RawImage* _colorImage = nullptr;
  platform::Button* _button = nullptr;
  UIRadioElement* _radioElement = nullptr;
  platform::Text* _nameLabel = nullptr;  // optional: the colour's name on the swatch
};

}  // namespace parvel
