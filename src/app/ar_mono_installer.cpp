/*
 * Publishes objects that already exist in the scene group to the dependency container. Load reads
 * the references from the group's data, Remap passes them through the remapper, and
 * InstallBindings hands them to the container, from which other components resolve them. Three
 * references are required and bound without a check; the others may be absent and are then left
 * unbound.
 */
#include "app/ar_mono_installer.h"

#include "analytics/analytics_tracking_controller.h"
#include "ar/ground_controller.h"
#include "ar/wall_controller.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_point_cloud_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/content/load_context.h"
#include "platform/render/camera.h"
#include "platform/scene/remapper.h"
#include "product/product_controller.h"
#include "state/app_controller.h"

namespace parvel {

void ARMonoInstaller::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_appControllerInstance", _appControllerInstance);
  ctx.ComponentRef(j, "_analyticsTrackingController", _analyticsTrackingController);
  ctx.ComponentRef(j, "_productControllerInstance", _productControllerInstance);
  // The false marks a reference that may be missing; the pointer then stays null and
  // InstallBindings skips it.
  ctx.ComponentRef(j, "_groundControllerInstance", _groundControllerInstance, false);
  ctx.ComponentRef(j, "_wallControllerInstance", _wallControllerInstance, false);
  ctx.ComponentRef(j, "_sessionCamera", _sessionCamera, false);
  ctx.ComponentRef(j, "_arSession", _arSession, false);
  ctx.ComponentRef(j, "_arPointCloudManager", _arPointCloudManager, false);
  ctx.ComponentRef(j, "_arRaycastManager", _arRaycastManager, false);
  ctx.ComponentRef(j, "_arPlaneManager", _arPlaneManager, false);
}

// Has to cover the references that Load fills: one left out would go on pointing at the object it
// had before.
void ARMonoInstaller::Remap(platform::Remapper& r) {
  r(_appControllerInstance);
  r(_analyticsTrackingController);
  r(_productControllerInstance);
  r(_groundControllerInstance);
  r(_wallControllerInstance);
  r(_sessionCamera);
  r(_arSession);
  r(_arPointCloudManager);
  r(_arRaycastManager);
  r(_arPlaneManager);
}

void ARMonoInstaller::InstallBindings(platform::Container& c) {
  c.BindInstance<AppController>(_appControllerInstance);
  c.BindInstance<AnalyticsTrackingController>(_analyticsTrackingController);
  // The same controller is bound under three types, so that users of the narrow interfaces and of
  // the full class reach one object.
  c.BindInstance<ProductController>(_productControllerInstance);
  // The ground and wall ask the product controller for the selected family through this.
  c.BindInstance<ProductSelection>(_productControllerInstance);
  // The scene aids follow the product's visibility through this.
  c.BindInstance<ProductVisibility>(_productControllerInstance);
  // From here on the bound type is deduced from the pointer, so changing a field's type changes
  // what can be resolved.
  if (_groundControllerInstance) c.BindInstance(_groundControllerInstance);
  if (_wallControllerInstance) c.BindInstance(_wallControllerInstance);
  if (_sessionCamera) c.BindInstance(_sessionCamera);
  if (_arSession) c.BindInstance(_arSession);
  if (_arPointCloudManager) c.BindInstance(_arPointCloudManager);
  if (_arRaycastManager) c.BindInstance(_arRaycastManager);
  if (_arPlaneManager) c.BindInstance(_arPlaneManager);
}

}  // namespace parvel
