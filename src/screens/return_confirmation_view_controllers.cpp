/*
 * Carries out the answer to a confirmation screen. The base class resolves the services and binds
 * the "OnOK" and "OnClose" operations; each subclass supplies its own OnOK, and both share
 * OnClose.
 */
#include "screens/return_confirmation_view_controllers.h"

#include "ar/ground_controller.h"
#include "ar/wall_controller.h"
#include "ar/wall_renderer.h"
#include "platform/ar/ar_session.h"
#include "platform/di/container.h"
#include "platform/ui/ui_operations.h"
#include "product/product_controller.h"
#include "state/app_controller.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;

void ReturnConfirmationViewController::Inject(platform::Container& c) {
  // The app controller is required, while the services below may be missing and stay null, which
  // is why OnOK tests each before use.
  c.Resolve(_appController);
  _productController = c.TryResolve<ProductController>();
  _groundController = c.TryResolve<GroundController>();
  _wallController = c.TryResolve<WallController>();
  _arSession = c.TryResolve<platform::ARSession>();
}

void ReturnConfirmationViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnOK", [this] { OnOK(); }).On("OnClose", [this] { OnClose(); });
}

bool ReturnConfirmationViewController::Throttled() const {
  return flowController() && flowController()->throttled();
}

void ReturnConfirmationViewController::OnClose() {
  if (Throttled()) return;
  PopViewController(A::hideUp(), A::showFromBottom());
  ShowOverlayViewController(A::showFromTop());
}

void ReturnToMenuViewController::OnOK() {
  // Tested before anything is reset; otherwise a press whose navigation is dropped would clear the
  // product and stop the AR session with this screen still showing.
  if (Throttled()) return;
  if (_productController) _productController->Reset();
  if (_groundController) _groundController->Reset();
  // The wall controller may exist without a wall instance, so both are tested.
  if (_wallController && _wallController->wallInstance()) _wallController->wallInstance()->HideAll();
  if (_arSession) {
    _arSession->Reset();
    _arSession->SetEnabled(false);
  }
  PopToRootViewController(A::hideDown(), A::showFromTop());
  // Passing null leaves no overlay in place, and the line below does the same for the underlay.
  ReplaceOverlayViewController(nullptr, A::hideInstant(), A::showInstant());
  ReplaceUnderlayViewController(nullptr);
}

void ReturnToPointsEditViewController::OnOK() {
  if (Throttled()) return;
  PopDoubleViewController(A::hideUp(), A::showFromBottom());
  ShowOverlayViewController(A::showFromTop());
}

}  // namespace parvel
