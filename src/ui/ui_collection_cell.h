#pragma once
// Base of grid cells. The cell's rectangle (pivot at its centre) gives the grid's cell size; a
// cell that does not place itself automatically keeps its template's position and takes no slot.
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class RectTransform;
}  // namespace platform

namespace parvel {

class UICollectionCell : public platform::ComponentOf<UICollectionCell> {
 public:
  // Cells that derive read their own fields after these.
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_rectTransform", _rectTransform, false);
    v.Optional("_autoPosition", _autoPosition);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  platform::RectTransform* rectTransform() const;
  bool AutoPosition() const { return _autoPosition; }
  int idx() const { return _idx; }
  void setIdx(int idx) { _idx = idx; }

  // Prepares a new cell: anchored at the parent's top-left corner.
  virtual void ManualStart();

  platform::RectTransform* _rectTransform = nullptr;  // none: the cell's own rectangle
  bool _autoPosition = true;

 private:
  int _idx = 0;
};

}  // namespace parvel
