#include "app/ar_mono_installer.h"

#include "analytics/analytics_tracking_controller.h"
#include "app/app_controller.h"
#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "product/product_controller.h"

namespace parvel {

void ARMonoInstaller::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_appControllerInstance", _appControllerInstance);
  ctx.ComponentRef(j, "_analyticsTrackingController", _analyticsTrackingController);
  ctx.ComponentRef(j, "_productControllerInstance", _productControllerInstance);
}

void ARMonoInstaller::Remap(platform::Remapper& r) {
  r(_appControllerInstance);
  r(_analyticsTrackingController);
  r(_productControllerInstance);
}

void ARMonoInstaller::InstallBindings(platform::Container& c) {
  c.BindInstance<AppController>(_appControllerInstance);
  c.BindInstance<AnalyticsTrackingController>(_analyticsTrackingController);
  c.BindInstance<ProductController>(_productControllerInstance);
}

}  // namespace parvel
