/*
 * Passes a state machine's entry into its visible or hidden state on to the screen above it,
 * looking that screen up on first use.
 */
#include "ui/ui_view_controller_state_behaviours.h"

#include <stdexcept>

#include "platform/scene/node.h"
#include "platform/ui/animator.h"
#include "ui/ui_view_controller.h"

namespace parvel {

namespace {
// Fills the caller's pointer through the reference, so later entries skip the search. A failed
// search throws and leaves it null, to be tried again.
UIViewController* Owner(platform::Animator& animator, UIViewController*& cached) {
  if (!cached) cached = animator.node()->GetComponentInParent<UIViewController>();
  if (!cached) throw std::runtime_error("state machine on " + animator.name() + " belongs to no screen");
  return cached;
}
}  // namespace

void UIVisibleViewControllerStateBehaviour::OnStateEnter(platform::Animator& animator) {
  Owner(animator, _ownerViewController)->OnEnterVisibleAnimationState();
}

void UIHiddenViewControllerStateBehaviour::OnStateEnter(platform::Animator& animator) {
  Owner(animator, _ownerViewController)->OnEnterHiddenAnimationState();
}

}  // namespace parvel
