/*
 * ManualStart builds the pages in template order, and SelectTab then switches between them by
 * index. It records the new page first, calls the will-callbacks and sends the triggers; the end
 * of a hide comes back later and deactivates the page, unless it has become the visible one again.
 * Pages are not released on a switch, so they keep their state between visits.
 */
#include "ui/ui_tab_view_controller.h"

#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/animator.h"
#include "platform/ui/rect_transform.h"

namespace parvel {

// Copies the settings but not the pages, the visible page or the selected index: a copy makes its
// own pages in ManualStart.
UITabViewController::UITabViewController(const UITabViewController& o)
    : ComponentOf(o),
      _contentRectTransform(o._contentRectTransform),
      _tabViewControllersPrefabs(o._tabViewControllersPrefabs),
      _defaultHideOldAnimation(o._defaultHideOldAnimation),
      _defaultShowNewAnimation(o._defaultShowNewAnimation) {}

void UITabViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_contentRectTransform", _contentRectTransform, false);
  const auto ids = ctx.Optional<std::vector<std::string>>(j, "_tabViewControllersPrefabs", {});
  const std::string where = ctx.where();
  for (size_t i = 0; i < ids.size(); ++i) {
    ctx.SetWhere(where + "._tabViewControllersPrefabs[" + std::to_string(i) + "]");
    // The list holds plain ids while TemplateRef reads a field of an object, so each id is wrapped
    // in a small object first.
    _tabViewControllersPrefabs.push_back(ctx.TemplateRef(nlohmann::json{{"id", ids[i]}}, "id"));
  }
  ctx.SetWhere(where);
}

void UITabViewController::Remap(platform::Remapper& r) {
  r(_contentRectTransform);
}

void UITabViewController::ManualStart() {
  UIViewController::ManualStart();
  for (const platform::Node* prefab : _tabViewControllersPrefabs)
    _tabViewControllers.push_back(LoadTabbedViewController(prefab));
}

UIViewController* UITabViewController::LoadTabbedViewController(const platform::Node* prefab) {
  if (!prefab) throw std::invalid_argument("tab screen " + name() + ": no page template");
  platform::Node* content = _contentRectTransform ? _contentRectTransform->node() : node();
  platform::Node* made = world()->Instantiate(*prefab, content);
  auto* page = made->GetComponent<UIViewController>();
  if (!page) {
    world()->Release(made);
    throw std::invalid_argument("tab screen " + name() + ": template " + prefab->name() + " is not a screen");
  }
  page->ManualStart();
  page->setFlowController(flowController());
  // Both controllers are set before OnDidLoad, so a page can use them there.
  page->setTabViewController(this);
  page->OnDidLoad();
  return page;
}

void UITabViewController::SendTransition(UIViewController* page, const UIViewControllerAnimation& animation) {
  // Clears each named trigger, shows and hides alike, so that only the one sent below is left
  // pending. A page without an animator skips this step.
  if (platform::Animator* a = page->animator())
    for (const auto& named :
         {UIViewControllerAnimation::showInstant(), UIViewControllerAnimation::hideInstant(),
          UIViewControllerAnimation::showFromBottom(), UIViewControllerAnimation::showFromTop(),
          UIViewControllerAnimation::hideUp(), UIViewControllerAnimation::hideDown(),
          UIViewControllerAnimation::showFromRight(), UIViewControllerAnimation::showFromLeft(),
          UIViewControllerAnimation::hideRight(), UIViewControllerAnimation::hideLeft()})
      a->ResetTrigger(named.value());
  page->SendTrigger(animation.value());
}

// With page 0 shown, SelectTab(1) hides page 0 and shows page 1, while SelectTab(-1) only hides.
// Selecting the shown page again calls both its will-callbacks but sends just the show trigger.
void UITabViewController::SelectTab(int idx, OptionalAnimation hideOld, OptionalAnimation showNew) {
  UIViewController* old = _visibleViewController;
  UIViewController* shown =
      idx >= 0 && idx < static_cast<int>(_tabViewControllers.size()) ? _tabViewControllers[idx] : nullptr;
  _visibleViewController = shown;
  if (old) {
    old->OnWillDissappear();
    // The page shown again gets only its show transition, or it would end hidden.
    if (old != shown)
      SendTransition(old, hideOld && !hideOld->value().empty() ? *hideOld : _defaultHideOldAnimation);
  }
  if (shown) {
    shown->OnWillAppear();
    shown->node()->SetActive(true);
    SendTransition(shown, showNew && !showNew->value().empty() ? *showNew : _defaultShowNewAnimation);
  }
  // Stored as given, so an index out of range is kept here while the visible page is null.
  _selectedTab = idx;
}

void UITabViewController::OnViewControllerEnterHiddenAnimationState(UIViewController* page) {
  page->OnDidDissappear();
  // A page selected again before its hide was reported is the visible one by now and must stay
  // active.
  if (page != _visibleViewController) page->node()->SetActive(false);
}

void UITabViewController::OnViewControllerEnterVisibleAnimationState(UIViewController* page) {
  page->OnDidAppear();
}

}  // namespace parvel
