#include "screens/product_type_view.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace parvel {

void ProductTypeView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UICollectionCell::Load(j, ctx);
  ctx.ComponentRef(j, "_titleText", _titleText);
  ctx.ComponentRef(j, "_iconImage", _iconImage);
  ctx.ComponentRef(j, "_button", _button);
}

void ProductTypeView::Remap(platform::Remapper& r) {
  UICollectionCell::Remap(r);
  r(_titleText);
  r(_iconImage);
  r(_button);
}

}  // namespace parvel
