/*
 * Puts one product on show when the component starts, then turns the values of the panel's
 * controls into edits of it. Start relies on Load and Inject having filled the fields: it binds
 * the controls, selects family and product, places the product before the camera, shows it and
 * enters the test state last. The handlers go to the same product controller, directly or through
 * the shared edit helpers.
 */
#include "screens/test_product_ui.h"

#include <cmath>

#include "app/start_choice.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/ui/ui_operations.h"
#include "product/product_controller.h"
#include "state/app_controller.h"

namespace parvel {

void TestProductUI::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  // Each optional field passes its present value as the fallback, so an absent key keeps the
  // default set in the class.
  _familyIdx = ctx.Optional<int>(j, "_familyIdx", _familyIdx);
  _productIdx = ctx.Optional<int>(j, "_productIdx", _productIdx);
  _testState = ctx.AssetRef<AppState>(j, "_testState");
  _placement.distance = ctx.Optional<float>(j, "_placementDistance", _placement.distance);
  _placement.mountHeight = ctx.Optional<float>(j, "_placementMountHeight", _placement.mountHeight);
}

void TestProductUI::Inject(platform::Container& c) {
  c.Resolve(_productController);
  c.Resolve(_appController);
  // These two may be absent: Start then skips the placement or keeps to the authored indices.
  camera_ = c.TryResolve<platform::Camera>();
  start_ = c.TryResolve<StartChoice>();
}

void TestProductUI::Start() {
  platform::UiOperations ops;
  // The scheme index arrives as a float and is rounded, not cut: 1.9999 gives 2, where a plain
  // cast would give 1.
  ops.OnValue("OnChangeHorizontalScale", [this](float v) { OnChangeHorizontalScale(v); })
      .OnValue("OnChangeVerticalScale", [this](float v) { OnChangeVerticalScale(v); })
      .OnValue("OnChangeColorScheme",
               [this](float v) { OnChangeColorScheme(static_cast<int>(std::lround(v))); })
      .OnValue("OnChangeDepth", [this](float v) { OnChangeDepth(v); })
      .OnValue("OnChangeFirstAnimation", [this](float v) { OnChangeFirstAnimation(v); })
      .OnValue("OnChangeSecondAnimation", [this](float v) { OnChangeSecondAnimation(v); });
  ops.Bind(*node(), subscriptions_);

  // The start choice overrides family and product separately; a choice that names only a product
  // keeps the authored family.
  _productController->SetSelectedFamilyIdx(start_ && start_->familyIdx ? *start_->familyIdx : _familyIdx);
  _productController->SetSelectedProductIdx(start_ && start_->productIdx ? *start_->productIdx : _productIdx);
  if (camera_) _placement.Apply(*_productController, *camera_);
  _productController->SetVisible(true);
  _appController->ChangeState(_testState);
}

void TestProductUI::OnChangeHorizontalScale(float addition) {
  AddToScale(*_productController, 0, addition);
}

void TestProductUI::OnChangeVerticalScale(float addition) {
  AddToScale(*_productController, 1, addition);
}

void TestProductUI::OnChangeColorScheme(int idx) {
  SelectFirstSetScheme(*_productController, idx);
}

void TestProductUI::OnChangeDepth(float value) {
  _productController->SetDepth(value);
}

void TestProductUI::OnChangeFirstAnimation(float value) {
  AnimateNth(*_productController, 0, value);
}

void TestProductUI::OnChangeSecondAnimation(float value) {
  AnimateNth(*_productController, 1, value);
}

}  // namespace parvel
