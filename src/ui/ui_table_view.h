#pragma once
// A vertical list of full-width rows in a scrolling area. Every reload makes all rows anew from
// the delegate's template (no reuse); the content area lays them out top to bottom. A search
// shows only the rows it names.
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace parvel {

class IUITableViewDelegate;
class UITableCell;

class UITableView : public platform::ComponentOf<UITableView> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_contentRectTransform", _contentRectTransform, false);
    v.ComponentRef("_contentScrollRect", _contentScrollRect, false);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void OnDestroy() override;

  IUITableViewDelegate* tableViewDelegate() const { return _tableViewDelegate; }
  void setTableViewDelegate(IUITableViewDelegate* d) { _tableViewDelegate = d; }

  void ReloadData();
  // Rows leave at the end of the frame and report nothing from now on.
  void RemoveAllCells();
  void ApplySearch(const std::vector<int>& idx);
  void DisableSearch();
  void HandleCellSelected(UITableCell* cell);

  // The current rows, in index order.
  std::vector<UITableCell*> cells() const;

  platform::RectTransform* _contentRectTransform = nullptr;
  platform::ScrollRect* _contentScrollRect = nullptr;

 private:
  IUITableViewDelegate* _tableViewDelegate = nullptr;
  std::vector<platform::Weak<UITableCell>> _cells;
  platform::Subscriptions subscriptions_;  // to the cells' taps
};

}  // namespace parvel
