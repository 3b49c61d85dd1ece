/*
 * ManualStart pins the row and connects its button; a click then raises didSelectCell with the row
 * itself, from which the listener can read idx.
 */
#include "ui/ui_table_cell.h"

#include "platform/content/field_loader.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace parvel {

void UITableCell::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

platform::RectTransform* UITableCell::rectTransform() const {
  return _rectTransform ? _rectTransform : GetComponent<platform::RectTransform>();
}

void UITableCell::ManualStart() {
  if (platform::RectTransform* rt = rectTransform()) {
    // Both anchors have y = 1 and their x runs from 0 to 1: the width follows the parent, the
    // height does not.
    rt->SetAnchorMin({0.f, 1.f});
    rt->SetAnchorMax({1.f, 1.f});
    rt->SetPivot({0.f, 1.f});
  }
  platform::Button* button = _button ? _button : GetComponent<platform::Button>();
  // Dropped first, so that preparing a row twice does not report each tap twice.
  subscriptions_.Clear();
  if (button) subscriptions_ += button->onClick.Subscribe(this, &UITableCell::OnCellSelected);
}

void UITableCell::OnCellSelected() {
  didSelectCell.Raise(this);
}

}  // namespace parvel
