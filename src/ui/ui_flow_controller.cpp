/*
 * Pushes, pops and replaces go through PresentViewController, which changes the stack at once,
 * then starts a hide on the former top and a show on the new one. When a hide ends,
 * OnViewControllerEnterHiddenAnimationState releases the screen unless the stack, an overlay slot
 * or the underlay slot still holds it. The stack and the slots therefore decide whether a screen
 * survives its hide, and must be right by the time that report comes. Overlay and underlay changes
 * ignore the throttle.
 */
#include "ui/ui_flow_controller.h"

#include <algorithm>
#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace parvel {

// Copies the configuration only. The stack, the overlay and underlay slots, the name map and the
// throttle flag start empty, so a copy shares no live screens with its source.
UIFlowController::UIFlowController(const UIFlowController& o)
    : ComponentOf(o),
      _mainViewControllerPrefab(o._mainViewControllerPrefab),
      _namedViewControllers(o._namedViewControllers),
      _throttleViewChangeDelay(o._throttleViewChangeDelay) {}

void UIFlowController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _mainViewControllerPrefab = ctx.TemplateRef(j, "_mainViewControllerPrefab");
  _throttleViewChangeDelay = ctx.Optional<float>(j, "_throttleViewChangeDelay", _throttleViewChangeDelay);
  if (_throttleViewChangeDelay < 0.f) ctx.Fail("_throttleViewChangeDelay", "must not be negative");
  if (j.contains("_namedViewControllers")) {
    const auto& list = j["_namedViewControllers"];
    if (!list.is_array()) ctx.Fail("_namedViewControllers", "expected a list");
    // The path is saved because each entry sets its own for error messages, the first one ending
    // in "._namedViewControllers[0]"; it is put back after the loop.
    const std::string where = ctx.where();
    for (size_t i = 0; i < list.size(); ++i) {
      ctx.SetWhere(where + "._namedViewControllers[" + std::to_string(i) + "]");
      NamedViewController named;
      named.viewControllerName = ctx.Required<std::string>(list[i], "viewControllerName");
      named.viewControllerPrefab = ctx.TemplateRef(list[i], "viewControllerPrefab", false);
      _namedViewControllers.push_back(named);
    }
    ctx.SetWhere(where);
  }
}

void UIFlowController::Start() {
  // The names go in before the main screen is made, so that its ManualStart or OnDidLoad can
  // already load others by name. Of two entries with the same name the later one wins.
  for (const auto& named : _namedViewControllers)
    _namedViewControllersDictionary[named.viewControllerName] = named.viewControllerPrefab;
  UIViewController* main = LoadViewController(_mainViewControllerPrefab);
  // This counts as an accepted change, so further stack changes are dropped until the delay has
  // run out. No hide animation is needed while the stack is empty.
  PresentViewController(main, std::nullopt, UIViewControllerAnimation::showInstant(), Operation::Replace);
}

UIViewController* UIFlowController::visibleViewController() const {
  return _viewControllerStack.empty() ? nullptr : _viewControllerStack.back();
}

void UIFlowController::setVisibleViewController(UIViewController* value) {
  if (_viewControllerStack.empty()) {
    _viewControllerStack.push_back(value);
  } else {
    _viewControllerStack.back() = value;
  }
}

UIViewController* UIFlowController::LoadViewController(const platform::Node* prefab) {
  if (!prefab) throw std::invalid_argument("LoadViewController: no screen template");
  platform::Node* made = world()->Instantiate(*prefab, node());
  auto* vc = made->GetComponent<UIViewController>();
  if (!vc) {
    world()->Release(made);
    throw std::invalid_argument("LoadViewController: template " + prefab->name() + " is not a screen");
  }
  // The new node joins the same parent, so the overlay has to be put last again and the underlay
  // first.
  if (_overlayViewController) _overlayViewController->node()->SetAsLastSibling();
  if (_underlayViewController) _underlayViewController->node()->SetAsFirstSibling();
  // Set before ManualStart because a tab screen hands its flow controller on to the pages it makes
  // there.
  vc->setFlowController(this);
  vc->ManualStart();
  vc->OnDidLoad();
  return vc;
}

UIViewController* UIFlowController::LoadNamedViewController(const std::string& name) {
  auto it = _namedViewControllersDictionary.find(name);
  if (it == _namedViewControllersDictionary.end())
    throw std::out_of_range("no screen registered as '" + name + "'");
  if (!it->second) return nullptr;
  return LoadViewController(it->second);
}

void UIFlowController::ReplaceViewController(UIViewController* vc, OptionalAnimation hide,
                                             OptionalAnimation show) {
  PresentViewController(vc, std::move(hide), std::move(show), Operation::Replace);
}

void UIFlowController::PushViewController(UIViewController* vc, OptionalAnimation hide,
                                          OptionalAnimation show) {
  PresentViewController(vc, std::move(hide), std::move(show), Operation::Push);
}

void UIFlowController::PopViewController(OptionalAnimation hide, OptionalAnimation show) {
  if (_viewControllerStack.size() < 2) return;
  PresentViewController(_viewControllerStack[_viewControllerStack.size() - 2], std::move(hide),
                        std::move(show), Operation::Pop);
}

void UIFlowController::PopDoubleViewController(OptionalAnimation hide, OptionalAnimation show) {
  if (_viewControllerStack.size() < 4) return;
  PresentViewController(_viewControllerStack[_viewControllerStack.size() - 4], std::move(hide),
                        std::move(show), Operation::PopDouble);
}

void UIFlowController::PopToRootViewController(OptionalAnimation hide, OptionalAnimation show) {
  if (_viewControllerStack.size() < 2) return;
  PresentViewController(_viewControllerStack[0], std::move(hide), std::move(show), Operation::PopToRoot);
}

bool UIFlowController::InStack(const UIViewController* vc) const {
  return std::find(_viewControllerStack.begin(), _viewControllerStack.end(), vc) !=
         _viewControllerStack.end();
}

void UIFlowController::Release(UIViewController* vc) {
  if (vc && vc->node()) world()->Release(vc->node());
}

void UIFlowController::StartShow(UIViewController* vc, const OptionalAnimation& animation) {
  if (!animation) throw std::logic_error("screen change without a show animation");
  vc->OnWillAppear();
  // A covered screen was deactivated when its hide ended, so it is switched on again before the
  // trigger is sent.
  vc->node()->SetActive(true);
  vc->SendTrigger(animation->value());
}

void UIFlowController::StartHide(UIViewController* vc, const OptionalAnimation& animation) {
  if (!animation) throw std::logic_error("screen change without a hide animation");
  vc->OnWillDissappear();
  vc->SendTrigger(animation->value());
}

// The screen passed in must be the one the operation leaves on top: the pop cases only trim the
// stack and do not compare. A show animation is required, and a hide animation too whenever a
// screen is already visible.
void UIFlowController::PresentViewController(UIViewController* showing, OptionalAnimation hideOld,
                                             OptionalAnimation showNew, Operation operation) {
  if (!showing) throw std::invalid_argument("PresentViewController: no screen to show");
  if (_throttleViewChange) {
    // Dropped, not queued. A screen made only for this change would be left over: release it.
    if (!InStack(showing) && showing != _overlayViewController && showing != _hiddenOverlayViewController &&
        showing != _underlayViewController)
      Release(showing);
    return;
  }
  // The flag goes up before any screen callback runs, so a stack change requested from
  // OnWillAppear or OnWillDissappear is dropped as well.
  _throttleViewChange = true;
  Invoke("DisableViewThrottle", _throttleViewChangeDelay, [this] { DisableViewThrottle(); });

  UIViewController* old = visibleViewController();
  auto& s = _viewControllerStack;
  switch (operation) {
    case Operation::Replace:
      setVisibleViewController(showing);
      break;
    case Operation::Push:
      s.push_back(showing);
      break;
    case Operation::Pop:
      s.pop_back();
      break;
    case Operation::PopToRoot: {
      UIViewController* root = s.front();
      // The loop stops short of the top: with A, B, C, D it releases B and C, while D still has to
      // play its hide and is released when that ends.
      for (size_t i = 1; i + 1 < s.size(); ++i) Release(s[i]);
      s.clear();
      s.push_back(root);
      break;
    }
    case Operation::PopDouble: {
      // With A, B, C, D, n is 4: C and B are released here and the stack shrinks to A. D is left
      // to its hide transition, whose end releases it.
      const size_t n = s.size();
      Release(s[n - 2]);
      Release(s[n - 3]);
      s.resize(n - 3);
      break;
    }
  }
  if (old) StartHide(old, hideOld);
  StartShow(showing, showNew);
}

void UIFlowController::ReplaceOverlayViewController(UIViewController* vc, OptionalAnimation hideOld,
                                                    OptionalAnimation showNew) {
  if (_hiddenOverlayViewController) {
    Release(_hiddenOverlayViewController);
    _hiddenOverlayViewController = nullptr;
  }
  if (_overlayViewController) StartHide(_overlayViewController, hideOld);
  // The former overlay is no longer in any slot, so it is released once it reports hidden. A null
  // vc just removes it.
  _overlayViewController = vc;
  if (!vc) return;
  vc->node()->SetAsLastSibling();
  StartShow(vc, showNew);
}

void UIFlowController::HideOverlayViewController(OptionalAnimation hideAnimation) {
  // Moved to the hidden slot before the hide starts, so the end of the transition deactivates the
  // screen instead of releasing it.
  _hiddenOverlayViewController = _overlayViewController;
  _overlayViewController = nullptr;
  if (_hiddenOverlayViewController) StartHide(_hiddenOverlayViewController, hideAnimation);
}

void UIFlowController::ShowOverlayViewController(OptionalAnimation showAnimation) {
  _overlayViewController = _hiddenOverlayViewController;
  _hiddenOverlayViewController = nullptr;
  if (_overlayViewController) StartShow(_overlayViewController, showAnimation);
}

void UIFlowController::ReplaceUnderlayViewController(UIViewController* vc) {
  if (_underlayViewController) Release(_underlayViewController);
  _underlayViewController = vc;
  if (vc) vc->node()->SetAsFirstSibling();
}

void UIFlowController::HideUnderlayViewController() {
  if (!_underlayViewController) return;
  // No trigger is sent for the underlay, so both callbacks are made directly around the
  // deactivation.
  _underlayViewController->OnWillDissappear();
  _underlayViewController->node()->SetActive(false);
  _underlayViewController->OnDidDissappear();
}

void UIFlowController::ShowUnderlayViewController() {
  if (!_underlayViewController) return;
  _underlayViewController->OnWillAppear();
  _underlayViewController->node()->SetActive(true);
  _underlayViewController->OnDidAppear();
}

void UIFlowController::OnViewControllerEnterHiddenAnimationState(UIViewController* vc) {
  vc->OnDidDissappear();
  const bool kept = InStack(vc) || vc == _overlayViewController || vc == _hiddenOverlayViewController ||
                    vc == _underlayViewController;
  if (!kept) Release(vc);
  // A screen may be on top again before its earlier hide is reported. If B is pushed over A and
  // popped before A has finished hiding, A is the visible screen by then and must stay active.
  if (vc != visibleViewController() && vc != _overlayViewController && vc != _underlayViewController)
    vc->node()->SetActive(false);
}

void UIFlowController::OnViewControllerEnterVisibleAnimationState(UIViewController* vc) {
  vc->OnDidAppear();
}

}  // namespace parvel
