#pragma once
// A swatch of the colour rows: the scheme's swatch picture, its name, the tap target and the
// check mark.
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/ui_collection_cell.h"
#include "ui/ui_radio_element.h"

namespace platform {
class Button;
class RawImage;
class Text;
}  // namespace platform

namespace parvel {

class UIRadioElement;

class ProductColorView : public platform::ComponentOf<ProductColorView, UICollectionCell> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_colorImage", _colorImage);
    v.ComponentRef("_button", _button);
    v.ComponentRef("_radioElement", _radioElement);
    v.ComponentRef("_nameLabel", _nameLabel, false);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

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
