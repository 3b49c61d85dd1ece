#include "app/ar_mono_installer.h"

#include "analytics/analytics_tracking_controller.h"
#include "app/app_controller.h"
#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"

namespace parvel {

void ARMonoInstaller::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_appControllerInstance", _appControllerInstance);
  ctx.ComponentRef(j, "_analyticsTrackingController", _analyticsTrackingController);
}

void ARMonoInstaller::Remap(platform::Remapper& r) {
  r(_appControllerInstance);
  r(_analyticsTrackingController);
}

void ARMonoInstaller::InstallBindings(platform::Container& c) {
  c.BindInstance<AppController>(_appControllerInstance);
  c.BindInstance<AnalyticsTrackingController>(_analyticsTrackingController);
}

}  // namespace parvel
