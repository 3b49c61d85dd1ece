/*
 * Builds the swatch rows for up to two colour sets and keeps their check marks in step with the
 * product controller. When the page appears for another product, each set in use gets a new radio
 * group, then its swatches, then the selection, since there is nothing to select until the
 * elements are added. A tap on a swatch runs ChangeColorScheme, which tells the controller first
 * and moves the check mark after. Both tabs share one clip, played forwards to show the back tab
 * and backwards to show the front one, with _frontTabUp recording which is up.
 */
#include "screens/product_color_view_controller.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/scene/remapper.h"
#include "platform/storage/content_error.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "product/color_scheme.h"
#include "product/product.h"
#include "product/product_controller.h"
#include "screens/product_color_view.h"
#include "screens/screen_services.h"
#include "ui/ui_radio_element.h"

namespace parvel {

// The array of unique_ptr rules out a generated copy constructor, so the fields are listed by
// hand. A new authored field must be added here as well, or copies silently get its default.
// Members not listed start from their initializers, so a copy begins with the front tab up.
ProductColorViewController::ProductColorViewController(const ProductColorViewController& o)
    : ComponentOf(o),
      _productColorViewPrefab(o._productColorViewPrefab),
      _whiteBoxBack(o._whiteBoxBack),
      _frontTitle(o._frontTitle),
      _backTitle(o._backTitle),
      _frontTabAnimation(o._frontTabAnimation),
      _productColorConentRectTransform(o._productColorConentRectTransform),
      _secondaryColorContentRectTransform(o._secondaryColorContentRectTransform),
      _frontSetElementSize(o._frontSetElementSize),
      _backSetElementSize(o._backSetElementSize),
      _frontIndent(o._frontIndent),
      _backIndent(o._backIndent),
      _frontSpacing(o._frontSpacing),
      _backSpacing(o._backSpacing) {}

void ProductColorViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  const platform::Node* prefab = ctx.TemplateRef(j, "_productColorViewPrefab");
  _productColorViewPrefab = prefab->GetComponent<ProductColorView>();
  if (!_productColorViewPrefab)
    ctx.Fail("_productColorViewPrefab", "the template's root has no ProductColorView");
  ctx.NodeRef(j, "_whiteBoxBack", _whiteBoxBack);
  ctx.ComponentRef(j, "_frontTitle", _frontTitle);
  ctx.ComponentRef(j, "_backTitle", _backTitle);
  ctx.ComponentRef(j, "_frontTabAnimation", _frontTabAnimation);
  const std::string file = ctx.file();
  const std::string field = ctx.FieldPath("_frontTabAnimation");
  // The clip is checked in a deferred step, when the player reference can be used. File and field
  // are captured by value so that the error still names the place where the reference was written.
  ctx.Defer([this, file, field](platform::Node&) {
    if (!_frontTabAnimation->HasClip(kfrontTabClip))
      throw platform::ContentError(file, field,
                                   std::string("the player has no clip \"") + kfrontTabClip + "\"");
  });
  ctx.ComponentRef(j, "_productColorConentRectTransform", _productColorConentRectTransform);
  ctx.ComponentRef(j, "_secondaryColorContentRectTransform", _secondaryColorContentRectTransform);
  _frontSetElementSize = ctx.Optional<float>(j, "_frontSetElementSize", _frontSetElementSize);
  _backSetElementSize = ctx.Optional<float>(j, "_backSetElementSize", _backSetElementSize);
  _frontIndent = ctx.Optional<float>(j, "_frontIndent", _frontIndent);
  _backIndent = ctx.Optional<float>(j, "_backIndent", _backIndent);
  _frontSpacing = ctx.Optional<float>(j, "_frontSpacing", _frontSpacing);
  _backSpacing = ctx.Optional<float>(j, "_backSpacing", _backSpacing);
}

void ProductColorViewController::Remap(platform::Remapper& r) {
  r(_whiteBoxBack);
  r(_frontTitle);
  r(_backTitle);
  r(_frontTabAnimation);
  r(_productColorConentRectTransform);
  r(_secondaryColorContentRectTransform);
}

void ProductColorViewController::Inject(platform::Container& c) {
  TabItemViewController::Inject(c);
  // May be null; the swatches then keep the texture of their template.
  assets_ = c.TryResolve<platform::AssetDatabase>();
}

void ProductColorViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnColorSetFront", [this] { OnColorSetFront(); }).On("OnColorSetBack", [this] { OnColorSetBack(); });
}

void ProductColorViewController::OnDidLoad() {
  TabItemViewController::OnDidLoad();
  // This only forgets the weak references; releasing the nodes is done in ReloadColors.
  for (auto& set : _cellSets) set.clear();
}

// Cells that have been released are skipped, so a position in the result equals the scheme index
// only while the whole row is alive. A set index other than 0 or 1 throws from at().
std::vector<ProductColorView*> ProductColorViewController::cells(int setIdx) const {
  std::vector<ProductColorView*> out;
  for (const auto& weak : _cellSets.at(static_cast<size_t>(setIdx)))
    if (ProductColorView* cell = weak.get()) out.push_back(cell);
  return out;
}

void ProductColorViewController::OnWillAppear() {
  TabItemViewController::OnWillAppear();
  ProductController& pc = Require(_productController, "ProductColorViewController", "product controller");
  // Without a product the index is not noted, so the page is still filled once a product is there.
  if (_productIdx == pc.selectedProductIdx() || !pc.product()) return;
  // A new group drops the previous product's elements; ReloadColors by itself would keep adding to
  // the group it finds.
  _radioCollections[0] = std::make_unique<UIRadioCollection>();
  ReloadColors(0);
  _frontTitle->SetTerm(pc.GetColorSchemesSetName(0));
  _radioCollections[0]->SelectElement(pc.GetSelectedColorSchemeIdxOfSet(0));
  // The earlier product may have left the back tab up, so the front is brought up before the back
  // is hidden. A product with more than two sets takes the other branch and shows the first two.
  if (pc.colorSchemesSetsCount() < 2) {
    OnColorSetFront();
    _whiteBoxBack->SetActive(false);
  } else {
    _whiteBoxBack->SetActive(true);
    _radioCollections[1] = std::make_unique<UIRadioCollection>();
    ReloadColors(1);
    _backTitle->SetTerm(pc.GetColorSchemesSetName(1));
    _radioCollections[1]->SelectElement(pc.GetSelectedColorSchemeIdxOfSet(1));
  }
  _productIdx = pc.selectedProductIdx();
}

// Replaces a row's cells and lays them out from left to right with a running x. A group is made
// only if the set has none, so a caller that needs an empty one must create it first, as
// OnWillAppear does.
void ProductColorViewController::ReloadColors(int s) {
  const size_t set = static_cast<size_t>(s);
  for (auto& weak : _cellSets.at(set))
    if (ProductColorView* cell = weak.get()) world()->Release(cell->node());
  _cellSets[set].clear();
  if (!_radioCollections[set]) _radioCollections[set] = std::make_unique<UIRadioCollection>();

  const float elementSize = s == 0 ? _frontSetElementSize : _backSetElementSize;
  const float indent = s == 0 ? _frontIndent : _backIndent;
  const float spacing = s == 0 ? _frontSpacing : _backSpacing;
  platform::RectTransform* strip =
      s == 0 ? _productColorConentRectTransform : _secondaryColorContentRectTransform;

  float x = indent;
  const auto& schemes = _productController->GetColorSchemes(s);
  for (size_t i = 0; i < schemes.size(); ++i) {
    const int idx = static_cast<int>(i);
    platform::Node* made = world()->Instantiate(*_productColorViewPrefab->node(), strip->node());
    made->SetName("Swatch" + std::to_string(i));
    auto* cell = made->GetComponent<ProductColorView>();
    cell->setIdx(idx);
    platform::RectTransform* rt = cell->rectTransform();
    // Anchors and pivot all sit at the top left, so the x below is the distance from the strip's
    // left edge and the size delta is the swatch's actual size.
    rt->SetAnchorMin({0.f, 1.f});
    rt->SetAnchorMax({0.f, 1.f});
    rt->SetPivot({0.f, 1.f});
    rt->SetAnchoredPosition({x, 0.f});
    rt->SetSizeDelta({elementSize, elementSize});
    const float w = rt->size().x;
    // Elements are added in scheme order, so a scheme's index also serves as its index in
    // SelectElement.
    _radioCollections[set]->AddElement(cell->radioElement());
    if (assets_ && !schemes[i]->referenceImage().empty())
      cell->colorImage()->texture = assets_->Picture(schemes[i]->referenceImage());
    // Two near colours tell apart by their names as well.
    if (cell->nameLabel()) cell->nameLabel()->SetTerm(schemes[i]->schemeName());
    cells_ += cell->button()->onClick.Subscribe([this, idx, s] { ChangeColorScheme(idx, s); });
    _cellSets[set].emplace_back(cell);
    x = x + spacing + w;
  }

  // The strip starts at the screen's left edge and is as wide as its cells and indents, so that
  // it scrolls sideways when wider than the screen.
  const auto* screen = rectTransform() ? rectTransform()->GetComponent<platform::RectTransform>() : nullptr;
  const float left = screen ? screen->offsetMin().x : 0.f;
  const float right = screen ? screen->offsetMax().x : 0.f;
  strip->SetOffsetMin({left, 0.f});
  strip->SetOffsetMax({right, 0.f});
  // With indent 20, size 100 and spacing 10, three swatches start at 20, 130 and 240 and x ends at
  // 350. The width is 20 - 10 + 350 = 360: the spacing after the last swatch is taken off and an
  // indent added at the right. This comes after the offsets because they determine the size too,
  // and would otherwise overwrite the width.
  strip->SetSizeDelta({std::abs(indent - spacing + x), strip->sizeDelta().y});
}

void ProductColorViewController::ChangeColorScheme(int idx, int setIdx) {
  platform::LogLine(fmt::format("Change color scheme: {} of set: {}", idx, setIdx));
  Require(_productController, "ProductColorViewController", "product controller")
      .SelectColorSchemeOfSet(idx, setIdx);
  // The row must have been built by now, because the group is used without a null check.
  _radioCollections.at(static_cast<size_t>(setIdx))->SelectElement(idx);
}

// Plays the clip backwards, from normalized time 1 (its end) at speed -1; from time 0 there would
// be nothing left to play in that direction. If the front is already up nothing happens, so
// repeated taps do not restart the movement.
void ProductColorViewController::OnColorSetFront() {
  if (_frontTabUp) return;
  _frontTabUp = true;
  _frontTabAnimation->Stop();
  _frontTabAnimation->SetNormalizedTime(kfrontTabClip, 1.f);
  _frontTabAnimation->SetSpeed(kfrontTabClip, -1.f);
  _frontTabAnimation->Play(kfrontTabClip);
}

// The counterpart of OnColorSetFront: from time 0 at speed 1. Both set time and speed explicitly
// because the other one leaves the shared clip with its own values.
void ProductColorViewController::OnColorSetBack() {
  if (!_frontTabUp) return;
  _frontTabUp = false;
  _frontTabAnimation->Stop();
  _frontTabAnimation->SetTime(kfrontTabClip, 0.f);
  _frontTabAnimation->SetSpeed(kfrontTabClip, 1.f);
  _frontTabAnimation->Play(kfrontTabClip);
}

}  // namespace parvel
