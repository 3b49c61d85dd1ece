#pragma once
// The movement tab: one labelled slider per movement of the product (arms out, slats down,
// lamellas open); moving a slider moves the product at once.
#include "platform/runtime/subscriptions.h"
#include "ui/tab_item_view_controller.h"
#include "ui/ui_collection_view_delegate.h"

namespace platform {
class Localization;
class RectTransform;
}  // namespace platform

namespace parvel {

class LabelSliderView;
class UICollectionView;

class ProductAnimationViewController
    : public platform::ComponentOf<ProductAnimationViewController, TabItemViewController>,
      public IUICollectionViewDelegate {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnDidLoad() override;
  void OnWillAppear() override;

  const UICollectionCell* GetCellPrefab(UICollectionView* collectionView) override;
  int GetNumberOfCells(UICollectionView* collectionView) override;
  void ConfigureCell(UICollectionView* collectionView, UICollectionCell* cell) override;

  const LabelSliderView* labelSliderViewPrefab = nullptr;
  UICollectionView* _productAnimationCollectionView = nullptr;
  platform::RectTransform* _backgroundRectTransform = nullptr;
  float _topPadding = 0.f;
  float _bottomPadding = 0.f;

 private:
  platform::Subscriptions cells_;  // to the controls of the rows
  platform::Localization* localization_ = nullptr;
};

// The panel behind a list of rows fits the rows: its height is the paddings plus the content
// height, and the list's own rectangle is as high as its content. Nothing changes for no rows.
void FitPanelToRows(UICollectionView& list, platform::RectTransform* background, float topPadding,
                    float bottomPadding);

}  // namespace parvel
