/*
 * Loads one cell of the model grid, base class fields first, then the references that Fields lists
 * by name.
 */
#include "screens/product_type_view.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace parvel {

void ProductTypeView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UICollectionCell::Load(j, ctx);
  platform::LoadFields(*this, j, ctx);
}

}  // namespace parvel
