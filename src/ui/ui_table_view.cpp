/*
 * ReloadData asks the delegate for a template and a count, then makes, numbers and fills the rows
 * one by one; taps come back through HandleCellSelected to the same delegate. Rows are held
 * weakly, so one released elsewhere is skipped but keeps its place in the list. The delegate must
 * be set before the first reload.
 */
#include "ui/ui_table_view.h"

#include <algorithm>
#include <stdexcept>

#include "platform/content/field_loader.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_table_cell.h"
#include "ui/ui_table_view_delegate.h"

namespace parvel {

void UITableView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void UITableView::OnDestroy() {
  // Rows kept elsewhere must not call a table that is gone.
  subscriptions_.Clear();
  _cells.clear();
}

std::vector<UITableCell*> UITableView::cells() const {
  std::vector<UITableCell*> out;
  for (const auto& weak : _cells)
    if (UITableCell* cell = weak.get()) out.push_back(cell);
  return out;
}

void UITableView::ReloadData() {
  // The old rows go first, so they are gone even when a check below throws or returns early.
  RemoveAllCells();
  if (!_tableViewDelegate) throw std::logic_error("table " + name() + " has no delegate");
  const UITableCell* prefab = _tableViewDelegate->GetCellPrefab();
  if (!_contentRectTransform) return;
  if (!prefab || !prefab->node()) throw std::invalid_argument("table " + name() + ": no row template");
  for (int i = 0; i < _tableViewDelegate->GetNumberOfCells(); ++i) {
    platform::Node* made = world()->Instantiate(*prefab->node(), _contentRectTransform->node());
    auto* cell = made->GetComponent<UITableCell>();
    if (!cell) {
      world()->Release(made);
      throw std::invalid_argument("table " + name() + ": the row template has no row component");
    }
    cell->ManualStart();
    // The index is set before ConfigureCell, so the delegate can tell which row it is filling.
    cell->setIdx(i);
    subscriptions_ += cell->didSelectCell.Subscribe(this, &UITableView::HandleCellSelected);
    _tableViewDelegate->ConfigureCell(cell);
    _cells.emplace_back(cell);
  }
}

void UITableView::RemoveAllCells() {
  subscriptions_.Clear();
  for (auto& weak : _cells)
    if (UITableCell* cell = weak.get()) world()->Release(cell->node());
  _cells.clear();
}

// Positions in _cells match the row indexes, as a reload appends in order. With four rows, {2, 0,
// 9} shows rows 0 and 2; 9 is ignored, repeats do no harm and an empty list hides all rows.
void UITableView::ApplySearch(const std::vector<int>& idx) {
  // A mask rather than a lookup per row: a long list stays linear.
  std::vector<bool> shown(_cells.size(), false);
  for (int i : idx)
    if (i >= 0 && static_cast<size_t>(i) < shown.size()) shown[static_cast<size_t>(i)] = true;
  for (size_t i = 0; i < _cells.size(); ++i)
    if (UITableCell* cell = _cells[i].get()) cell->node()->SetActive(shown[i]);
}

void UITableView::DisableSearch() {
  for (auto& weak : _cells)
    if (UITableCell* cell = weak.get()) cell->node()->SetActive(true);
}

void UITableView::HandleCellSelected(UITableCell* cell) {
  if (_tableViewDelegate) _tableViewDelegate->HandleCellSelected(cell);
}

}  // namespace parvel
