#pragma once
// A screen that holds a fixed set of pages, made once from its templates when it is prepared
// and kept for its whole life, and shows at most one of them in its content area, with the
// flow's named transitions. The pages report the ends of their transitions here.
#include <vector>

#include "ui/ui_view_controller.h"

namespace platform {
class RectTransform;
}  // namespace platform

namespace parvel {

class UITabViewController : public platform::ComponentOf<UITabViewController, UIViewController> {
 public:
  UITabViewController() = default;
  UITabViewController(const UITabViewController& o);

  // Screens that derive read their own fields after these.
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;

  // Base preparation, then every page.
  void ManualStart() override;
  UIViewController* LoadTabbedViewController(const platform::Node* viewControllerPrefab);
  // Shows page idx (none when out of range) and hides the one shown before; an animation that
  // is not given or has no trigger name falls back to the default.
  void SelectTab(int idx, OptionalAnimation hideOldAnimation = std::nullopt,
                 OptionalAnimation showNewAnimation = std::nullopt);

  virtual void OnViewControllerEnterHiddenAnimationState(UIViewController* viewController);
  virtual void OnViewControllerEnterVisibleAnimationState(UIViewController* viewController);

  const std::vector<UIViewController*>& tabViewControllers() const { return _tabViewControllers; }
  UIViewController* visibleViewController() const { return _visibleViewController; }
  int selectedTab() const { return _selectedTab; }
  const UIViewControllerAnimation& defaultHideOldAnimation() const { return _defaultHideOldAnimation; }
  void setDefaultHideOldAnimation(UIViewControllerAnimation a) { _defaultHideOldAnimation = std::move(a); }
  const UIViewControllerAnimation& defaultShowNewAnimation() const { return _defaultShowNewAnimation; }
  void setDefaultShowNewAnimation(UIViewControllerAnimation a) { _defaultShowNewAnimation = std::move(a); }

  platform::RectTransform* _contentRectTransform = nullptr;  // none: the screen's own node
  std::vector<const platform::Node*> _tabViewControllersPrefabs;

 private:
  // Sends the transition alone: a page closed and opened again before its transition ran must
  // not keep the other trigger waiting.
  static void SendTransition(UIViewController* page, const UIViewControllerAnimation& animation);

  std::vector<UIViewController*> _tabViewControllers;
  UIViewController* _visibleViewController = nullptr;
  UIViewControllerAnimation _defaultHideOldAnimation = UIViewControllerAnimation::hideInstant();
  UIViewControllerAnimation _defaultShowNewAnimation = UIViewControllerAnimation::showInstant();
  int _selectedTab = -1;
};

}  // namespace parvel
