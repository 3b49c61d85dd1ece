#pragma once
// Base of every screen. A screen is made from a template, shown and hidden only through named
// transitions of its state machine, and learns of its life through six hooks, in this order:
// ManualStart, OnDidLoad, OnWillAppear, OnDidAppear, OnWillDissappear, OnDidDissappear.
// Navigation requests go to the flow controller that owns it.
#include <optional>
#include <string>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "ui/ui_view_controller_animation.h"

namespace platform {
class Animator;
class Node;
class UiOperations;
}  // namespace platform

namespace parvel {

class UIFlowController;
class UITabViewController;

using OptionalAnimation = std::optional<UIViewControllerAnimation>;

class UIViewController : public platform::Component {
 public:
  UIFlowController* flowController() const { return _flowController; }
  void setFlowController(UIFlowController* f) { _flowController = f; }
  UITabViewController* tabViewController() const { return _tabViewController; }
  void setTabViewController(UITabViewController* t) { _tabViewController = t; }
  platform::Animator* animator() const { return _animator; }
  // The screen's rectangle in the canvas (its node).
  platform::Node* rectTransform() const { return _rectTransform; }

  // Prepares a new screen: finds its state machine, keeps its state while inactive, deactivates.
  virtual void ManualStart();
  virtual void OnDidLoad() {}
  virtual void OnWillAppear() {}
  virtual void OnDidAppear() {}
  virtual void OnWillDissappear() {}
  virtual void OnDidDissappear() {}

  // Transition end reports from the state hooks.
  void OnEnterVisibleAnimationState();
  void OnEnterHiddenAnimationState();

  // Sends a trigger to the transition state machine (fails without one).
  void SendTrigger(const std::string& trigger);

  // Navigation, forwarded to the flow controller.
  UIViewController* LoadViewController(const platform::Node* viewControllerPrefab);
  UIViewController* LoadNamedViewController(const std::string& name);
  void ReplaceViewController(UIViewController* viewController, OptionalAnimation hideOldAnimation,
                             OptionalAnimation showNewAnimation);
  void PushViewController(UIViewController* viewController, OptionalAnimation hideOldAnimation,
                          OptionalAnimation showNewAnimation);
  void PopViewController(OptionalAnimation hideOldAnimation, OptionalAnimation showNewAnimation);
  void PopToRootViewController(OptionalAnimation hideOldAnimation, OptionalAnimation showNewAnimation);
  void PopDoubleViewController(OptionalAnimation hideOldAnimation, OptionalAnimation showNewAnimation);
  void ReplaceOverlayViewController(UIViewController* viewController, OptionalAnimation hideOldAnimation,
                                    OptionalAnimation showNewAnimation);
  void ShowOverlayViewController(OptionalAnimation showAnimation);
  void HideOverlayViewController(OptionalAnimation hideAnimation);
  void ReplaceUnderlayViewController(UIViewController* viewController);
  void HideUnderlayViewController();
  void ShowUnderlayViewController();

 protected:
  // The operations this screen offers the controls of its template, by the names they call;
  // bound when the screen is prepared.
  virtual void RegisterOperations(platform::UiOperations&) {}

  UIViewController() = default;
  UIViewController(const UIViewController& o) : Component(o) {}

 private:
  UIFlowController& Flow() const;

  UIFlowController* _flowController = nullptr;
  UITabViewController* _tabViewController = nullptr;
  platform::Animator* _animator = nullptr;
  platform::Node* _rectTransform = nullptr;
  platform::Subscriptions bindings_;  // of the template's controls to the operations
};

}  // namespace parvel
