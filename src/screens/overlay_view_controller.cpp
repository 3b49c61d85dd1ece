/*
 * Runs the bar's home and back buttons. While enabled it follows the app controller's state, which
 * decides whether the back button shows and what a back press does. Both presses first ask
 * InTransition whether they may act. Home opens a confirmation; back does so in the idle state and
 * otherwise pops the top screen. The bar hides itself whenever it opens a confirmation, and
 * OnEnable catches up with the state when it returns.
 */
#include "screens/overlay_view_controller.h"

#include <algorithm>

#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/ui_operations.h"
#include "state/app_controller.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;

void OverlayViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _confirmHomeViewController = ctx.TemplateRef(j, "_confirmHomeViewController");
  _confirmBackViewController = ctx.TemplateRef(j, "_confirmBackViewController");
  _appStatesBackVisible = ctx.AssetList<AppState>(j, "_appStatesBackVisible");
  _appStatesIdle = ctx.AssetRef<AppState>(j, "_appStatesIdle");
  ctx.NodeRef(j, "_backButton", _backButton);
}

void OverlayViewController::Remap(platform::Remapper& r) {
  r(_backButton);
}

void OverlayViewController::Inject(platform::Container& c) {
  c.Resolve(_appController);
}

void OverlayViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnHome", [this] { OnHome(); }).On("OnBack", [this] { OnBack(); });
}

void OverlayViewController::OnEnable() {
  // A second enable without a disable between them would subscribe twice and handle each change
  // twice.
  if (!subscriptions_.empty() || !_appController) return;
  subscriptions_ +=
      _appController->didChangeState.Subscribe(this, &OverlayViewController::HandleAppStateChange);
  // Shown again after a confirmation: take up the state that was entered meanwhile.
  if (_appController->currentAppState()) HandleAppStateChange(_appController->currentAppState());
}

void OverlayViewController::OnDisable() {
  subscriptions_.Clear();
}

void OverlayViewController::HandleAppStateChange(const AppState* appState) {
  // States are matched by address, not by content; one that is not in the list, or an empty list,
  // hides the button.
  const bool visible = std::find(_appStatesBackVisible.begin(), _appStatesBackVisible.end(), appState) !=
                       _appStatesBackVisible.end();
  _backButton->SetActive(visible);
}

bool OverlayViewController::InTransition() const {
  // No state entered yet counts as no transition, so only the throttle can then hold a press back.
  const AppState* s = _appController->currentAppState();
  // A press the throttle would drop must not hide the bar either: nothing would be left to tap.
  return (s && s->isTransitionState) || (flowController() && flowController()->throttled());
}

void OverlayViewController::OnHome() {
  if (InTransition()) return;
  UIViewController* confirm = LoadViewController(_confirmHomeViewController);
  PushViewController(confirm, A::hideDown(), A::showFromTop());
  HideOverlayViewController(A::hideUp());
}

void OverlayViewController::OnBack() {
  if (InTransition()) return;
  // Only this one state asks first; the early return keeps the pop below from running as well, and
  // on that pop the bar stays.
  if (_appController->currentAppState() == _appStatesIdle) {
    UIViewController* confirm = LoadViewController(_confirmBackViewController);
    PushViewController(confirm, A::hideDown(), A::showFromTop());
    HideOverlayViewController(A::hideUp());
    return;
  }
  PopViewController(A::hideDown(), A::showFromBottom());
}

}  // namespace parvel
