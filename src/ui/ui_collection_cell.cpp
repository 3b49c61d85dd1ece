/*
 * Loads a grid cell's fields, picks its rectangle and pins both anchors to (0, 1), so that the
 * positions the grid sets count rightwards and, as negative y, downwards from that corner.
 */
#include "ui/ui_collection_cell.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"
#include "platform/ui/rect_transform.h"

namespace parvel {

void UICollectionCell::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

platform::RectTransform* UICollectionCell::rectTransform() const {
  return _rectTransform ? _rectTransform : GetComponent<platform::RectTransform>();
}

void UICollectionCell::ManualStart() {
  if (platform::RectTransform* rt = rectTransform()) {
    rt->SetAnchorMin({0.f, 1.f});
    rt->SetAnchorMax({0.f, 1.f});
  }
}

}  // namespace parvel
