#pragma once
// A cell of the model grid: the model's icon and translated title; the whole cell is its button,
// and its node carries the radio element of the check mark.
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/ui_collection_cell.h"

namespace platform {
class Button;
class RawImage;
class Text;
}  // namespace platform

namespace parvel {

class ProductTypeView : public platform::ComponentOf<ProductTypeView, UICollectionCell> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_titleText", _titleText);
    v.ComponentRef("_iconImage", _iconImage);
    v.ComponentRef("_button", _button);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  platform::Text* titleText() const { return _titleText; }
  platform::RawImage* iconImage() const { return _iconImage; }
  platform::Button* button() const { return _button; }

  platform::Text* _titleText = nullptr;
  platform::RawImage* _iconImage = nullptr;
  platform::Button* _button = nullptr;
};

}  // namespace parvel
