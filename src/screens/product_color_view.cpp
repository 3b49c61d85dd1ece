/*
 * Loads a swatch cell in two steps: the base cell's fields first, then the swatch's own references
 * listed in Fields.
 */
#include "screens/product_color_view.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/ui_radio_element.h"

namespace parvel {

void ProductColorView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UICollectionCell::Load(j, ctx);
  platform::LoadFields(*this, j, ctx);
}

}  // namespace parvel
