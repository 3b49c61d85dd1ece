#pragma once
// The owner of tab pages: it receives their transition end reports. The tab container itself
// (pages, tab bar, radio groups) builds on this.
#include "ui/ui_view_controller.h"

namespace parvel {

class UITabViewController : public UIViewController {
 public:
  virtual void OnViewControllerEnterVisibleAnimationState(UIViewController* viewController) {
    viewController->OnDidAppear();
  }
  virtual void OnViewControllerEnterHiddenAnimationState(UIViewController* viewController) = 0;

 protected:
  UITabViewController() = default;
  UITabViewController(const UITabViewController& o) = default;
};

}  // namespace parvel
