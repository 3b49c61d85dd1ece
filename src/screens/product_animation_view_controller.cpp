/*
 * Fills a collection view with one slider row per animation of the selected product and sizes the
 * panel around the rows. The collection view works through this class as its delegate, which
 * supplies the prefab, the number of cells and the contents of each cell. Appearing reloads the
 * rows only if the selected product's index differs from the one noted after the last fill. From
 * then on a slider's value goes straight to the product controller.
 */
#include "screens/product_animation_view_controller.h"

#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "product/animation_identifier.h"
#include "product/product_controller.h"
#include "screens/label_slider_view.h"
#include "screens/screen_services.h"
#include "ui/ui_collection_view.h"

namespace parvel {

void FitPanelToRows(UICollectionView& list, platform::RectTransform* background, float topPadding,
                    float bottomPadding) {
  if (list.cells().empty()) return;
  const float content = list.contentSize().y;
  // With content 300 high and paddings of 20 and 30, the background gets a height of 350 and the
  // list's own rectangle 300; both keep their widths.
  if (background) background->SetSizeDelta({background->sizeDelta().x, topPadding + content + bottomPadding});
  if (platform::RectTransform* container = list.rectTransform())
    container->SetSizeDelta({container->sizeDelta().x, content});
}

void ProductAnimationViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  const platform::Node* prefab = ctx.TemplateRef(j, "labelSliderViewPrefab");
  labelSliderViewPrefab = prefab->GetComponent<LabelSliderView>();
  if (!labelSliderViewPrefab) ctx.Fail("labelSliderViewPrefab", "the template's root has no LabelSliderView");
  ctx.ComponentRef(j, "_productAnimationCollectionView", _productAnimationCollectionView);
  // The last argument makes the background optional, which is why FitPanelToRows tests it for
  // null.
  ctx.ComponentRef(j, "_backgroundRectTransform", _backgroundRectTransform, false);
  _topPadding = ctx.Optional<float>(j, "_topPadding", _topPadding);
  _bottomPadding = ctx.Optional<float>(j, "_bottomPadding", _bottomPadding);
}

// The row prefab is left out because it points into a template, not into the node tree this
// component belongs to.
void ProductAnimationViewController::Remap(platform::Remapper& r) {
  r(_productAnimationCollectionView);
  r(_backgroundRectTransform);
}

void ProductAnimationViewController::Inject(platform::Container& c) {
  TabItemViewController::Inject(c);
  localization_ = c.TryResolve<platform::Localization>();
}

void ProductAnimationViewController::OnDidLoad() {
  TabItemViewController::OnDidLoad();
  _productAnimationCollectionView->setCollectionViewDelegate(this);
}

void ProductAnimationViewController::OnWillAppear() {
  TabItemViewController::OnWillAppear();
  ProductController& pc = Require(_productController, "ProductAnimationViewController", "product controller");
  if (_productIdx == pc.selectedProductIdx()) return;
  _productAnimationCollectionView->ReloadData();
  // The content size is known once every row is made.
  FitPanelToRows(*_productAnimationCollectionView, _backgroundRectTransform, _topPadding, _bottomPadding);
  // Noted last, so that a reload that throws is tried again the next time the page appears.
  _productIdx = pc.selectedProductIdx();
}

const UICollectionCell* ProductAnimationViewController::GetCellPrefab(UICollectionView*) {
  return labelSliderViewPrefab;
}

int ProductAnimationViewController::GetNumberOfCells(UICollectionView*) {
  // Zero rows without a controller or product also protects ConfigureCell, which uses the
  // controller without a check.
  return _productController && _productController->product() ? _productController->animationsCount() : 0;
}

void ProductAnimationViewController::ConfigureCell(UICollectionView*, UICollectionCell* cell) {
  auto* row = dynamic_cast<LabelSliderView*>(cell);
  if (!row) return;
  const AnimationIdentifier* identifier =
      _productController->animationIdentifiers().at(static_cast<size_t>(cell->idx()));
  cell->node()->SetName("Movement" + std::to_string(cell->idx()));
  row->SetTitleString(localization_ ? localization_->Translate(identifier->title()) : identifier->title());
  // The value is set silently and before the subscription, so filling a row cannot animate the
  // product.
  row->slider()->SetValueWithoutNotify(_productController->GetAnimationValue(identifier));
  // The handler holds the raw identifier pointer, so the identifier must stay valid for as long as
  // the slider can report changes.
  cells_ += row->slider()->onValueChanged.Subscribe(
      [this, identifier](float value) { _productController->Animate(identifier, value); });
}

}  // namespace parvel
