/*
 * Finds a page's product and application controllers in two passes: Inject takes them from the
 * container it is given, then ManualStart prefers those of the page's scene group. Either pointer
 * can still be null afterwards.
 */
#include "ui/tab_item_view_controller.h"

#include "platform/di/container.h"
#include "platform/di/registry.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "product/product_controller.h"
#include "state/app_controller.h"

namespace parvel {

void TabItemViewController::Inject(platform::Container& c) {
  _productController = c.TryResolve<ProductController>();
  _appController = c.TryResolve<AppController>();
}

platform::Container* TabItemViewController::GetContainerForCurrentScene() const {
  if (!world() || !node()) return nullptr;
  const std::string group = world()->GroupOf(*node());
  return group.empty() ? nullptr : platform::Registry::Get().FindContainer(group);
}

void TabItemViewController::ManualStart() {
  UIViewController::ManualStart();
  if (platform::Container* c = GetContainerForCurrentScene()) {
    // Each service is replaced on its own, so one that the group's container lacks keeps its
    // injected value.
    if (auto* p = c->TryResolve<ProductController>()) _productController = p;
    if (auto* a = c->TryResolve<AppController>()) _appController = a;
  }
}

}  // namespace parvel
