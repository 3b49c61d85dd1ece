#pragma once
// A grid of fixed-size cells placed left to right and wrapped into rows, inside the container's
// indents. Every reload makes all cells anew (no reuse) and sets the size the content needs,
// which the owner uses to size the container and its background.
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class RectTransform;
}  // namespace platform

namespace parvel {

class IUICollectionViewDelegate;
class UICollectionCell;

class UICollectionView : public platform::ComponentOf<UICollectionView> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_containerRectTransform", _containerRectTransform, false);
    v.Optional("_horizontalIndent", _horizontalIndent);
    v.Optional("_verticalIndent", _verticalIndent);
    v.Optional("_horizontalSpacing", _horizontalSpacing);
    v.Optional("_verticalSpacing", _verticalSpacing);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  platform::RectTransform* rectTransform() const;
  IUICollectionViewDelegate* collectionViewDelegate() const { return _collectionViewDelegate; }
  void setCollectionViewDelegate(IUICollectionViewDelegate* d) { _collectionViewDelegate = d; }
  platform::Vec2 contentSize() const { return _contentSize; }
  void setContentSize(platform::Vec2 size) { _contentSize = size; }

  // The cells of the previous reload leave at the end of the frame: do not use them after it.
  void ReloadData();
  // The current cells, in index order.
  std::vector<UICollectionCell*> cells() const;

  platform::RectTransform* _containerRectTransform = nullptr;  // none: the view's own rectangle
  float _horizontalIndent = 0.f;
  float _verticalIndent = 0.f;
  float _horizontalSpacing = 0.f;
  float _verticalSpacing = 0.f;

 private:
  IUICollectionViewDelegate* _collectionViewDelegate = nullptr;
  platform::Vec2 _contentSize{0.f};
  std::vector<platform::Weak<UICollectionCell>> _cells;
};

}  // namespace parvel
