#pragma once
// The colour tab: one row of swatches per colour set of the product (the front row for set 0,
// the back row for set 1), each with its title and a check mark on the scheme in use; a tap
// recolours the product at once. The two rows sit on two stacked tabs that a clip brings to the
// front; a product with one set shows the front row alone.
#include <array>
#include <memory>
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/node.h"
#include "ui/tab_item_view_controller.h"
#include "ui/ui_radio_collection.h"

namespace platform {
class AssetDatabase;
class ClipPlayer;
class RectTransform;
class Text;
}  // namespace platform

namespace parvel {

class ProductColorView;

class ProductColorViewController
    : public platform::ComponentOf<ProductColorViewController, TabItemViewController> {
 public:
  static constexpr const char* kfrontTabClip = "FrontColorTabAnimation";

  ProductColorViewController() = default;
  // A copy keeps the authored fields; cells and radio groups belong to the live page.
  ProductColorViewController(const ProductColorViewController& o);

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnDidLoad() override;
  void OnWillAppear() override;

  void ReloadColors(int colorSchemesSetIdx);
  void ChangeColorScheme(int idx, int setIdx);
  void OnColorSetFront();
  void OnColorSetBack();

  bool frontTabUp() const { return _frontTabUp; }
  // The swatch cells of a row that exist now, in scheme order.
  std::vector<ProductColorView*> cells(int setIdx) const;
  UIRadioCollection* radioCollection(int setIdx) const { return _radioCollections.at(setIdx).get(); }

  const ProductColorView* _productColorViewPrefab = nullptr;
  platform::Node* _whiteBoxBack = nullptr;
  platform::Text* _frontTitle = nullptr;
  platform::Text* _backTitle = nullptr;
  platform::ClipPlayer* _frontTabAnimation = nullptr;
  platform::RectTransform* _productColorConentRectTransform = nullptr;
  platform::RectTransform* _secondaryColorContentRectTransform = nullptr;
  float _frontSetElementSize = 100.f;
  float _backSetElementSize = 100.f;
  float _frontIndent = 0.f;
  float _backIndent = 0.f;
  float _frontSpacing = 0.f;
  float _backSpacing = 0.f;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  platform::Subscriptions cells_;  // to the controls of the rows
  bool _frontTabUp = true;
  std::array<std::unique_ptr<UIRadioCollection>, 2> _radioCollections;
  std::array<std::vector<platform::Weak<ProductColorView>>, 2> _cellSets;
  platform::AssetDatabase* assets_ = nullptr;
};

}  // namespace parvel
