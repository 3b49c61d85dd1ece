/*
 * Rebuilds a grid from its delegate: ReloadData releases the old cells, asks for a template and a
 * count, then makes, places and configures one copy per index. The template's rectangle sets the
 * step for the whole layout, whatever size a copy takes later. Cells are held weakly, so one
 * destroyed elsewhere drops out of cells().
 */
#include "ui/ui_collection_view.h"

#include <stdexcept>

#include "platform/content/field_loader.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_collection_cell.h"
#include "ui/ui_collection_view_delegate.h"

namespace parvel {

void UICollectionView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

platform::RectTransform* UICollectionView::rectTransform() const {
  return _containerRectTransform ? _containerRectTransform : GetComponent<platform::RectTransform>();
}

std::vector<UICollectionCell*> UICollectionView::cells() const {
  std::vector<UICollectionCell*> out;
  for (const auto& weak : _cells)
    if (UICollectionCell* cell = weak.get()) out.push_back(cell);
  return out;
}

void UICollectionView::ReloadData() {
  // The old cells go before the checks below, so a reload that throws has already emptied the
  // grid.
  for (auto& weak : _cells)
    if (UICollectionCell* cell = weak.get()) world()->Release(cell->node());
  _cells.clear();
  if (!_collectionViewDelegate) throw std::logic_error("collection " + name() + " has no delegate");
  platform::RectTransform* container = rectTransform();
  if (!container) throw std::logic_error("collection " + name() + " has no container rectangle");
  const UICollectionCell* prefab = _collectionViewDelegate->GetCellPrefab(this);
  if (!prefab || !prefab->node()) throw std::invalid_argument("collection " + name() + ": no cell template");
  const platform::RectTransform* prefabRect = prefab->rectTransform();
  const platform::Vec2 cellSize = prefabRect ? prefabRect->size() : platform::Vec2(0.f);
  const float w = cellSize.x;
  const float h = cellSize.y;
  const float W = container->size().x;

  // x and y are the centre of the next cell, measured right and down from the container's top-left
  // corner; y is negated when the cell is placed.
  float x = w * 0.5f + _horizontalIndent;
  float y = h * 0.5f + _verticalIndent;
  float contentHeight = 0.f;
  for (int i = 0; i < _collectionViewDelegate->GetNumberOfCells(this); ++i) {
    // The bottom of the row the cell goes into: a wrap after the last cell adds no empty row.
    contentHeight = y + h * 0.5f + _verticalIndent;
    platform::Node* made = world()->Instantiate(*prefab->node(), container->node());
    auto* cell = made->GetComponent<UICollectionCell>();
    if (!cell) {
      world()->Release(made);
      throw std::invalid_argument("collection " + name() + ": the cell template has no cell component");
    }
    // The anchors are set here, before the position below, which is relative to them.
    cell->ManualStart();
    cell->setIdx(i);
    if (cell->AutoPosition()) {
      if (platform::RectTransform* rt = cell->rectTransform()) rt->SetAnchoredPosition({x, -y});
      x += w + _horizontalSpacing;
      // Wraps when the next cell's right edge plus the indent would pass the container's width.
      // With W = 320, w = 100 and indent and spacing 5, the centres are 55, 160 and 265; the third
      // still fits as 5 + 50 + 265 = 320, and 370 wraps.
      if (_horizontalIndent + (w * 0.5f + x) > W) {
        x = w * 0.5f + _horizontalIndent;
        y += h + _verticalSpacing;
      }
    }
    // The delegate gets the cell with its index and position already set, so it may change either.
    _collectionViewDelegate->ConfigureCell(this, cell);
    _cells.emplace_back(cell);
  }
  // Without cells the height stays 0, indents included.
  _contentSize = {W, contentHeight};
}

}  // namespace parvel
