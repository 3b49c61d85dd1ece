#pragma once
// Base of list rows: a full-width row with one button over it that reports the tap. The table
// sets the row's index and listens to `didSelectCell`.
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {
class Button;
class RectTransform;
}  // namespace platform

namespace parvel {

class UITableCell : public platform::ComponentOf<UITableCell> {
 public:
  // Rows that derive read their own fields after these.
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_rectTransform", _rectTransform, false);
    v.ComponentRef("_button", _button, false);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  platform::RectTransform* rectTransform() const;
  int idx() const { return _idx; }
  void setIdx(int idx) { _idx = idx; }

  // Prepares a new row: pinned to the parent's top edge over its full width, pivot top-left;
  // the button reports the tap.
  virtual void ManualStart();
  void OnCellSelected();

  platform::Event<UITableCell, UITableCell*> didSelectCell;

  platform::RectTransform* _rectTransform = nullptr;  // none: the row's own rectangle
  platform::Button* _button = nullptr;                // none: the button on the row's node

 private:
  int _idx = 0;
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
