/*
 * Fills a grid with the products of the product controller and switches the product when a cell's
 * button is clicked. OnDidLoad makes this object the grid's delegate, so the grid asks it for the
 * cell count and the prefab and has it configure the cells. Configuring subscribes to the button
 * and adds the cell's radio element to the current group. A click then runs ChangeProduct, which
 * changes the product, the checked element and the colours, in that order.
 */
#include "screens/product_type_view_controller.h"

#include "analytics/analytics_tracking_controller.h"
#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "product/product_controller.h"
#include "screens/color_carry_over.h"
#include "screens/product_type_view.h"
#include "screens/screen_services.h"
#include "ui/ui_collection_view.h"
#include "ui/ui_radio_element.h"

namespace parvel {

// Members left out here take their in-class initialisers, so a copy starts with an empty radio
// group of its own and null services until Inject runs.
ProductTypeViewController::ProductTypeViewController(const ProductTypeViewController& o)
    : ComponentOf(o),
      _productTypeViewPrefab(o._productTypeViewPrefab),
      _productTypeCollectionView(o._productTypeCollectionView) {}

void ProductTypeViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  const platform::Node* prefab = ctx.TemplateRef(j, "_productTypeViewPrefab");
  _productTypeViewPrefab = prefab->GetComponent<ProductTypeView>();
  if (!_productTypeViewPrefab)
    ctx.Fail("_productTypeViewPrefab", "the template's root has no ProductTypeView");
  ctx.ComponentRef(j, "_productTypeCollectionView", _productTypeCollectionView);
}

void ProductTypeViewController::Remap(platform::Remapper& r) {
  r(_productTypeCollectionView);
}

void ProductTypeViewController::Inject(platform::Container& c) {
  TabItemViewController::Inject(c);
  _analyticsTrackingController = c.TryResolve<AnalyticsTrackingController>();
  localization_ = c.TryResolve<platform::Localization>();
  assets_ = c.TryResolve<platform::AssetDatabase>();
}

void ProductTypeViewController::OnDidLoad() {
  TabItemViewController::OnDidLoad();
  _productTypeCollectionView->setCollectionViewDelegate(this);
}

void ProductTypeViewController::OnWillAppear() {
  TabItemViewController::OnWillAppear();
  ProductController& pc = Require(_productController, "ProductTypeViewController", "product controller");
  if (_productIdx == pc.selectedProductIdx()) return;
  // The new group has to be in place before the reload, because ConfigureCell adds to whichever
  // group is current; selecting comes last, once the elements are in.
  _radioCollection = std::make_unique<UIRadioCollection>();
  _productTypeCollectionView->ReloadData();
  _productIdx = pc.selectedProductIdx();
  _radioCollection->SelectElement(_productIdx);
}

const UICollectionCell* ProductTypeViewController::GetCellPrefab(UICollectionView*) {
  return _productTypeViewPrefab;
}

int ProductTypeViewController::GetNumberOfCells(UICollectionView*) {
  // Without a product controller the grid has no cells, so ConfigureCell can rely on the pointer.
  return _productController ? _productController->productsCount() : 0;
}

void ProductTypeViewController::ConfigureCell(UICollectionView*, UICollectionCell* cell) {
  auto* view = dynamic_cast<ProductTypeView*>(cell);
  if (!view) return;
  const int idx = cell->idx();
  // Named by index, so that a scripted user can reach each model.
  cell->node()->SetName("Model" + std::to_string(idx));
  const std::string& title = _productController->GetProductTitle(idx);
  view->titleText()->SetText(localization_ ? localization_->Translate(title) : title);
  const std::string& icon = _productController->GetProductIcon(idx);
  if (assets_ && !icon.empty()) view->iconImage()->texture = assets_->Picture(icon);
  cells_ += view->button()->onClick.Subscribe([this, idx] { ChangeProduct(idx); });
  if (auto* element = cell->GetComponent<UIRadioElement>()) _radioCollection->AddElement(element);
}

void ProductTypeViewController::ChangeProduct(int idx) {
  ProductController& pc = Require(_productController, "ProductTypeViewController", "product controller");
  // Read before the switch, since afterwards the controller answers for the new product.
  const auto schemes = SelectedColorSchemes(pc);
  pc.SetSelectedProductIdx(idx);
  pc.StickOnGroundCheck();
  // The index is read back from the controller rather than taken from idx. An index of -1 becomes
  // a huge size_t in the cast and fails the test, as does index 5 in a group of 5.
  if (static_cast<size_t>(pc.selectedProductIdx()) < _radioCollection->size())
    _radioCollection->SelectElement(pc.selectedProductIdx());
  CarryOverColorSchemes(pc, schemes);
  if (_analyticsTrackingController)
    _analyticsTrackingController->TrackSelectedProduct(pc.selectedFamilyIdx(), pc.selectedProductIdx(),
                                                       pc.selectedProductTitle());
}

}  // namespace parvel
