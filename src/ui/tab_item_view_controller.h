#pragma once
// Base of the pages of a tab screen. A page takes the product controller and the application
// state holder from the container of the scene group it lives in.
#include "ui/ui_view_controller.h"

namespace platform {
class Container;
}  // namespace platform

namespace parvel {

class AppController;
class ProductController;

class TabItemViewController : public platform::ComponentOf<TabItemViewController, UIViewController> {
 public:
  void Inject(platform::Container& c) override;
  // Base preparation, then the services looked up again in the page's own group.
  void ManualStart() override;
  void OnWillAppear() override { UIViewController::OnWillAppear(); }
  // The container of the group that holds this page (nullptr when it has none).
  platform::Container* GetContainerForCurrentScene() const;

  ProductController* productController() const { return _productController; }
  AppController* appController() const { return _appController; }

 protected:
  ProductController* _productController = nullptr;
  AppController* _appController = nullptr;
  // For the pages' own use: the product index a page last built itself for.
  int _productIdx = -1;
};

}  // namespace parvel
