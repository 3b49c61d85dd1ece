#include "ar/register_ar_types.h"

#include "ar/ar_point_cloud_renderer.h"
#include "ar/ground_controller.h"
#include "ar/shadow_renderer.h"
#include "ar/wall_controller.h"
#include "ar/wall_renderer.h"
#include "platform/content/asset_database.h"

namespace parvel {

void RegisterARAppTypes(platform::AssetDatabase& db) {
  auto& c = db.componentTypes();
  c.Register<GroundController>("GroundController");
  c.Register<WallController>("WallController");
  c.Register<WallRenderer>("WallRenderer");
  c.Register<ShadowRenderer>("ShadowRenderer");
  c.Register<ARPointCloudRenderer>("ARPointCloudRenderer");
}

}  // namespace parvel
