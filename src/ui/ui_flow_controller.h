/*
 * Callers make a screen with LoadViewController or LoadNamedViewController and then hand it to a
 * replace, push or overlay call; pops take no screen, since they return to one already in the
 * stack. Screens are held as raw pointers, while their nodes are children of this controller's
 * node and are released through the world. The ends of transitions must be reported to the two
 * OnViewControllerEnter methods, because that is where covered screens are deactivated and a
 * departed one is released.
 */
#pragma once
// The navigation stack of the UI group: a stack of screens (the top one visible), an overlay
// drawn above it and an underlay below it. It makes screens from templates (also by registered
// name), starts their transitions, deactivates covered screens, releases screens that have left,
// and drops stack changes during a short throttle window after each accepted one.
#include <map>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "ui/ui_view_controller.h"

namespace parvel {

struct NamedViewController {
  std::string viewControllerName;
  const platform::Node* viewControllerPrefab = nullptr;
};

class UIFlowController : public platform::ComponentOf<UIFlowController> {
 public:
  enum class Operation { Replace = 0, Push = 1, Pop = 2, PopToRoot = 3, PopDouble = 4 };

  UIFlowController() = default;
  UIFlowController(const UIFlowController& o);

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Start() override;

  UIViewController* visibleViewController() const;
  // Swaps the top entry, or adds the first one, without callbacks, a transition or a release of
  // the former screen.
  void setVisibleViewController(UIViewController* value);

  UIViewController* LoadViewController(const platform::Node* viewControllerPrefab);
  // Nothing when the registration has no template; an unknown name fails (std::out_of_range).
  UIViewController* LoadNamedViewController(const std::string& name);

  void ReplaceViewController(UIViewController* viewController, OptionalAnimation hideOldAnimation,
                             OptionalAnimation showNewAnimation);
  void PushViewController(UIViewController* viewController, OptionalAnimation hideOldAnimation,
                          OptionalAnimation showNewAnimation);
  // Does nothing with fewer than two screens, so the root cannot be popped.
  void PopViewController(OptionalAnimation hideThisAnimation, OptionalAnimation showPreviousAnimation);
  // Goes back three screens, from A, B, C, D to A, and does nothing with fewer than four.
  void PopDoubleViewController(OptionalAnimation hideThisAnimation, OptionalAnimation showPreviousAnimation);
  void PopToRootViewController(OptionalAnimation hideThisAnimation, OptionalAnimation showFirstAnimation);
  void PresentViewController(UIViewController* showingViewController, OptionalAnimation hideOldAnimation,
                             OptionalAnimation showNewAnimation, Operation operation);
  void DisableViewThrottle() { _throttleViewChange = false; }

  // Null removes the current overlay. An overlay that was hidden earlier is released by this call
  // too.
  void ReplaceOverlayViewController(UIViewController* viewController, OptionalAnimation hideOldAnimation,
                                    OptionalAnimation showNewAnimation);
  void HideOverlayViewController(OptionalAnimation hideAnimation);
  void ShowOverlayViewController(OptionalAnimation showAnimation);
  void ReplaceUnderlayViewController(UIViewController* viewController);
  void HideUnderlayViewController();
  void ShowUnderlayViewController();

  void OnViewControllerEnterHiddenAnimationState(UIViewController* viewController);
  void OnViewControllerEnterVisibleAnimationState(UIViewController* viewController);

  const std::vector<UIViewController*>& viewControllerStack() const { return _viewControllerStack; }
  UIViewController* overlayViewController() const { return _overlayViewController; }
  UIViewController* hiddenOverlayViewController() const { return _hiddenOverlayViewController; }
  UIViewController* underlayViewController() const { return _underlayViewController; }
  bool throttled() const { return _throttleViewChange; }
  float throttleViewChangeDelay() const { return _throttleViewChangeDelay; }

  const platform::Node* _mainViewControllerPrefab = nullptr;
  std::vector<NamedViewController> _namedViewControllers;
  // How long after an accepted change further ones are dropped; loading rejects a negative value.
  float _throttleViewChangeDelay = 0.5f;

 private:
  bool InStack(const UIViewController* vc) const;
  void Release(UIViewController* vc);
  static void StartShow(UIViewController* vc, const OptionalAnimation& animation);
  static void StartHide(UIViewController* vc, const OptionalAnimation& animation);

  // Bottom first: the root is at index 0 and the visible screen at the back.
  std::vector<UIViewController*> _viewControllerStack;
  UIViewController* _overlayViewController = nullptr;
  // Kept alive while hidden so that ShowOverlayViewController can bring it back.
  UIViewController* _hiddenOverlayViewController = nullptr;
  UIViewController* _underlayViewController = nullptr;
  // Filled by Start from _namedViewControllers; entries added to that list afterwards are not
  // found.
  std::map<std::string, const platform::Node*> _namedViewControllersDictionary;
  bool _throttleViewChange = false;
};

}  // namespace parvel
