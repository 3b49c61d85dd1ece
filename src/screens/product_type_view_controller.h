#pragma once
// The model tab: the models of the chosen family as a grid of icons and titles, the model in use
// checked. Tapping a model puts it on the wall in place of the current one and carries the
// colours over where the new model offers the same ones.
#include <memory>

#include "platform/runtime/subscriptions.h"
#include "ui/tab_item_view_controller.h"
#include "ui/ui_collection_view_delegate.h"
#include "ui/ui_radio_collection.h"

namespace platform {
class AssetDatabase;
class Localization;
}  // namespace platform

namespace parvel {

class AnalyticsTrackingController;
class ProductTypeView;
class UICollectionView;

class ProductTypeViewController
    : public platform::ComponentOf<ProductTypeViewController, TabItemViewController>,
      public IUICollectionViewDelegate {
 public:
  ProductTypeViewController() = default;
  // A copy keeps the authored fields; the grid's radio group belongs to the live page.
  ProductTypeViewController(const ProductTypeViewController& o);

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnDidLoad() override;
  void OnWillAppear() override;

  const UICollectionCell* GetCellPrefab(UICollectionView* collectionView) override;
  int GetNumberOfCells(UICollectionView* collectionView) override;
  void ConfigureCell(UICollectionView* collectionView, UICollectionCell* cell) override;

  void ChangeProduct(int idx);

  UIRadioCollection* radioCollection() const { return _radioCollection.get(); }

  const ProductTypeView* _productTypeViewPrefab = nullptr;
  UICollectionView* _productTypeCollectionView = nullptr;

 private:
  platform::Subscriptions cells_;  // to the controls of the rows
  std::unique_ptr<UIRadioCollection> _radioCollection = std::make_unique<UIRadioCollection>();
  AnalyticsTrackingController* _analyticsTrackingController = nullptr;
  platform::Localization* localization_ = nullptr;
  platform::AssetDatabase* assets_ = nullptr;
};

}  // namespace parvel
