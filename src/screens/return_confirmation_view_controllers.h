#pragma once
// The two confirmations behind the overlay bar. Return to menu resets the product, the ground,
// the wall and the AR session and goes back to the main menu without bar and underlay; return
// to point editing drops the product and edit screens and uncovers the first wall-flow screen,
// which starts the point marking again. Closing either uncovers the screen below and brings the
// bar back. A press while the navigation throttle is closed is ignored as a whole.
#include "ui/ui_view_controller.h"

namespace platform {
class ARSession;
}

namespace parvel {

class AppController;
class GroundController;
class ProductController;
class WallController;

class ReturnConfirmationViewController : public UIViewController {
 public:
  void Inject(platform::Container& c) override;
  virtual void OnOK() = 0;
  void OnClose();

 protected:
  ReturnConfirmationViewController() = default;
  ReturnConfirmationViewController(const ReturnConfirmationViewController& o) : UIViewController(o) {}
  void RegisterOperations(platform::UiOperations& ops) override;
  bool Throttled() const;

  AppController* _appController = nullptr;
  ProductController* _productController = nullptr;
  GroundController* _groundController = nullptr;
  WallController* _wallController = nullptr;
  platform::ARSession* _arSession = nullptr;
};

class ReturnToMenuViewController
    : public platform::ComponentOf<ReturnToMenuViewController, ReturnConfirmationViewController> {
 public:
  void OnOK() override;
};

class ReturnToPointsEditViewController
    : public platform::ComponentOf<ReturnToPointsEditViewController, ReturnConfirmationViewController> {
 public:
  void OnOK() override;
};

}  // namespace parvel
