/*
 * Prepares a screen, then carries messages between its state machine and the controllers above it.
 * Triggers go down to the state machine; its end-of-transition reports come back and go to the tab
 * controller if one is set, otherwise to the flow controller. Navigation calls use the flow
 * controller alone, so it must be set before the first of them.
 */
#include "ui/ui_view_controller.h"

#include <stdexcept>

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/ui/animator.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "ui/ui_flow_controller.h"
#include "ui/ui_tab_view_controller.h"

namespace parvel {

void UIViewController::ManualStart() {
  // A template may have no state machine: the pointer is then null, preparation goes on, and the
  // failure comes only at SendTrigger.
  _animator = node()->GetComponentInChildren<platform::Animator>(true);
  if (_animator) _animator->keepStateOnDisable = true;
  _rectTransform = node();
  platform::UiOperations operations;
  RegisterOperations(operations);
  // The operations must be registered before this call, which matches the controls against them.
  // The filter takes a control only if the screen found above it is this one, so a nested screen
  // keeps its own controls.
  const auto unbound =
      operations.Bind(*node(), bindings_, false, [this](const platform::Selectable& control) {
        return control.node()->GetComponentInParent<UIViewController>() == this;
      });
  // A control without an operation is logged by name and does not stop the preparation.
  for (const auto& control : unbound)
    platform::LogLine("Screen " + node()->name() + ": nothing bound for " + control);
  node()->SetActive(false);
}

void UIViewController::SendTrigger(const std::string& trigger) {
  if (!_animator) throw std::runtime_error("screen " + name() + " has no transition state machine");
  _animator->SetTrigger(trigger);
}

// With both controllers set only the tab controller hears of it; with neither, the report is
// dropped without an error.
void UIViewController::OnEnterVisibleAnimationState() {
  if (_tabViewController) {
    _tabViewController->OnViewControllerEnterVisibleAnimationState(this);
  } else if (_flowController) {
    _flowController->OnViewControllerEnterVisibleAnimationState(this);
  }
}

void UIViewController::OnEnterHiddenAnimationState() {
  if (_tabViewController) {
    _tabViewController->OnViewControllerEnterHiddenAnimationState(this);
  } else if (_flowController) {
    _flowController->OnViewControllerEnterHiddenAnimationState(this);
  }
}

// Throws rather than returning null, so the forwarding methods below need no check of their own. A
// tab controller does not stand in for a missing flow controller.
UIFlowController& UIViewController::Flow() const {
  if (!_flowController) throw std::runtime_error("screen " + name() + " has no flow controller");
  return *_flowController;
}

UIViewController* UIViewController::LoadViewController(const platform::Node* prefab) {
  return Flow().LoadViewController(prefab);
}
UIViewController* UIViewController::LoadNamedViewController(const std::string& n) {
  return Flow().LoadNamedViewController(n);
}
// An empty optional is passed on still empty: no default transition is chosen here.
void UIViewController::ReplaceViewController(UIViewController* vc, OptionalAnimation h, OptionalAnimation s) {
  Flow().ReplaceViewController(vc, std::move(h), std::move(s));
}
void UIViewController::PushViewController(UIViewController* vc, OptionalAnimation h, OptionalAnimation s) {
  Flow().PushViewController(vc, std::move(h), std::move(s));
}
void UIViewController::PopViewController(OptionalAnimation h, OptionalAnimation s) {
  Flow().PopViewController(std::move(h), std::move(s));
}
void UIViewController::PopToRootViewController(OptionalAnimation h, OptionalAnimation s) {
  Flow().PopToRootViewController(std::move(h), std::move(s));
}
void UIViewController::PopDoubleViewController(OptionalAnimation h, OptionalAnimation s) {
  Flow().PopDoubleViewController(std::move(h), std::move(s));
}
void UIViewController::ReplaceOverlayViewController(UIViewController* vc, OptionalAnimation h,
                                                    OptionalAnimation s) {
  Flow().ReplaceOverlayViewController(vc, std::move(h), std::move(s));
}
void UIViewController::ShowOverlayViewController(OptionalAnimation s) {
  Flow().ShowOverlayViewController(std::move(s));
}
void UIViewController::HideOverlayViewController(OptionalAnimation h) {
  Flow().HideOverlayViewController(std::move(h));
}
void UIViewController::ReplaceUnderlayViewController(UIViewController* vc) {
  Flow().ReplaceUnderlayViewController(vc);
}
void UIViewController::HideUnderlayViewController() {
  Flow().HideUnderlayViewController();
}
void UIViewController::ShowUnderlayViewController() {
  Flow().ShowUnderlayViewController();
}

}  // namespace parvel
