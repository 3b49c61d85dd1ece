#include "screens/product_color_view.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/ui_radio_element.h"

namespace parvel {

void ProductColorView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UICollectionCell::Load(j, ctx);
  ctx.ComponentRef(j, "_colorImage", _colorImage);
  ctx.ComponentRef(j, "_button", _button);
  ctx.ComponentRef(j, "_radioElement", _radioElement);
  ctx.ComponentRef(j, "_nameLabel", _nameLabel, false);
}

void ProductColorView::Remap(platform::Remapper& r) {
  UICollectionCell::Remap(r);
  r(_colorImage);
  r(_button);
  r(_radioElement);
  r(_nameLabel);
}

}  // namespace parvel
