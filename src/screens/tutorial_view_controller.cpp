/*
 * Carries a tutorial from its filling to its closing. Texts and picture go straight into the
 * widgets, while the clip is kept until the screen is about to appear, when either player or
 * picture is switched on and the button may be locked. Having appeared, the screen enters the
 * tutorial's state; confirming reports the step, then replaces the screen or pops it. The screen
 * to follow is held as a raw pointer beside a lifetime token, so it is read through
 * openViewAfter().
 */
#include "screens/tutorial_view_controller.h"

#include <algorithm>
#include <stdexcept>

#include "analytics/analytics_tracking_controller.h"
#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "platform/ui/video_player.h"
#include "screens/screen_services.h"
#include "state/app_controller.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;

void TutorialViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_illustration", _illustration);
  ctx.ComponentRef(j, "_videoPlayer", _videoPlayer);
  ctx.ComponentRef(j, "_titleText", _titleText);
  ctx.ComponentRef(j, "_descriptionText", _descriptionText);
  ctx.ComponentRef(j, "_doneText", _doneText);
  ctx.ComponentRef(j, "_confirmButton", _confirmButton);
  unlockConfirmAfterTime = ctx.Optional<float>(j, "unlockConfirmAfterTime", unlockConfirmAfterTime);
}

// Hands over the six component references that Load fills; the clip, the next screen and the
// injected services are not passed.
void TutorialViewController::Remap(platform::Remapper& r) {
  r(_illustration);
  r(_videoPlayer);
  r(_titleText);
  r(_descriptionText);
  r(_doneText);
  r(_confirmButton);
}

void TutorialViewController::Inject(platform::Container& c) {
  c.Resolve(_appController);
  // Both may be missing: without analytics the step goes unreported, and without the asset
  // database only a request for a clip or a named picture fails.
  _analyticsTrackingController = c.TryResolve<AnalyticsTrackingController>();
  _assets = c.TryResolve<platform::AssetDatabase>();
}

void TutorialViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnDone", [this] { OnDone(); });
}

void TutorialViewController::SetTitle(const std::string& text) {
  _titleText->SetText(text);
}
void TutorialViewController::SetDescription(const std::string& text) {
  _descriptionText->SetText(text);
}
void TutorialViewController::SetDoneText(const std::string& text) {
  _doneText->SetText(text);
}

// Only stores the clip. The player gets it in ConfigureVideoIllustration, so a clip set later than
// that waits for the next call.
void TutorialViewController::SetVideoClip(const std::optional<std::string>& clip) {
  if (!clip) {
    _videoClip = nullptr;
    return;
  }
  _videoClip = Require(_assets, "tutorial", "asset database").Get<platform::VideoClip>(*clip);
}

void TutorialViewController::SetIllustration(const std::string& picture) {
  // An empty id clears the picture without needing the database.
  setIllustration(picture.empty()
                      ? nullptr
                      : Require(_assets, "tutorial", "asset database").Get<platform::Sprite>(picture));
}

void TutorialViewController::setIllustration(const platform::Sprite* sprite) {
  _illustration->sprite = sprite;
}

UIViewController* TutorialViewController::openViewAfter() const {
  // The token expires with the screen, so one destroyed in the meantime reads as null rather than
  // as a dangling pointer.
  return _openViewAfterLife.expired() ? nullptr : _openViewAfter;
}

void TutorialViewController::setOpenViewAfter(UIViewController* screen) {
  _openViewAfter = screen;
  _openViewAfterLife = screen ? screen->lifetime() : std::weak_ptr<void>();
}

void TutorialViewController::SetConfirmButtonEnabled(bool isConfirmEnabled) {
  _confirmButton->SetInteractable(isConfirmEnabled);
}

void TutorialViewController::ConfigureVideoIllustration() {
  // Unlocks first, because leaving the screen cancels the timed unlock: a lock left from an
  // earlier appearance would otherwise remain.
  SetConfirmButtonEnabled(true);
  if (!_videoClip) {
    _videoPlayer->node()->SetActive(false);
    _illustration->node()->SetActive(true);
    return;
  }
  _illustration->node()->SetActive(false);
  _videoPlayer->node()->SetActive(true);
  _videoPlayer->SetClip(_videoClip);
  if (firstView) {
    SetConfirmButtonEnabled(false);
    // Uses the delay as it is now, so firstView and unlockConfirmAfterTime have to be set before
    // the screen appears. With 3, the button opens three seconds later.
    Invoke("EnableConfirmButton", unlockConfirmAfterTime, [this] { EnableConfirmButton(); });
  }
}

void TutorialViewController::OnWillAppear() {
  UIViewController::OnWillAppear();
  ConfigureVideoIllustration();
}

void TutorialViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  _appController->ChangeState(_tutorialAppState);
}

void TutorialViewController::OnWillDissappear() {
  UIViewController::OnWillDissappear();
  // Drops the pending unlock with the screen; the next appearance configures the button afresh.
  CancelInvoke();
}

void TutorialViewController::OnDone() {
  if (_analyticsTrackingController)
    _analyticsTrackingController->TrackTutorialStep(_tutorialAppState, firstView);
  if (UIViewController* next = openViewAfter()) {
    _appController->SetTransitionalState();
    // The throttle would drop the change and release the prepared screen with it; a second
    // press must still find it.
    if (flowController() && flowController()->throttled()) return;
    ReplaceViewController(next, A::hideUp(), A::showFromBottom());
  } else {
    PopViewController(A::hideUp(), A::showFromBottom());
  }
}

void TutorialViewController::OnDestroy() {
  // A prepared next screen that never reached the stack (the tutorial's own change was dropped)
  // would stay behind, inactive, for the rest of the run.
  UIViewController* next = openViewAfter();
  UIFlowController* flow = flowController();
  // Without a living next screen there is nothing to release, and without the flow there is no
  // stack to tell whether it is in use.
  if (!next || !flow || !world()) return;
  const auto& stack = flow->viewControllerStack();
  // A next screen found on the stack is in use and stays; one that is not there is released
  // through its node.
  if (std::find(stack.begin(), stack.end(), next) == stack.end()) world()->Release(next->node());
}

// The type can be checked only after the template has been made into a screen, so a wrong one is
// released again before the throw. A null result ends in the same exception.
TutorialViewController* LoadTutorialViewController(UIViewController& opener, const platform::Node* prefab) {
  UIViewController* made = opener.LoadViewController(prefab);
  auto* tutorial = dynamic_cast<TutorialViewController*>(made);
  if (!tutorial) {
    if (made && made->world()) made->world()->Release(made->node());
    throw std::runtime_error("the tutorial template does not make a TutorialViewController");
  }
  return tutorial;
}

}  // namespace parvel
