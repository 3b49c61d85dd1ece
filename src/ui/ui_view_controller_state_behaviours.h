#pragma once
// Hooks on the visible and hidden states of a screen's transition state machine: they report
// the end of a transition to the screen that owns the state machine.
#include "platform/ui/animator_controller.h"

namespace parvel {

class UIViewController;

class UIVisibleViewControllerStateBehaviour
    : public platform::StateMachineBehaviourOf<UIVisibleViewControllerStateBehaviour> {
 public:
  void OnStateEnter(platform::Animator& animator) override;
  UIViewController* _ownerViewController = nullptr;
};

class UIHiddenViewControllerStateBehaviour
    : public platform::StateMachineBehaviourOf<UIHiddenViewControllerStateBehaviour> {
 public:
  void OnStateEnter(platform::Animator& animator) override;
  UIViewController* _ownerViewController = nullptr;
};

}  // namespace parvel
