/*
 * Ties the AR component classes to the names that content files use for them, in the component
 * type table of the asset database.
 */
#include "platform/ar/ar_registration.h"

#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_point_cloud.h"
#include "platform/ar/ar_point_cloud_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/content/asset_database.h"

namespace platform {

void RegisterARTypes(AssetDatabase& db) {
  auto& f = db.componentTypes();
  // The text is the key content refers to, so it has to stay the same even if the C++ class is
  // renamed.
  f.Register<ARSession>("ARSession");
  f.Register<ARCamera>("ARCamera");
  f.Register<ARPlaneManager>("ARPlaneManager");
  f.Register<ARPlane>("ARPlane");
  f.Register<ARRaycastManager>("ARRaycastManager");
  f.Register<ARPointCloudManager>("ARPointCloudManager");
  f.Register<ARPointCloud>("ARPointCloud");
  f.Register<ARPointCloudParticleVisualizer>("ARPointCloudParticleVisualizer");
}

}  // namespace platform
