/*
 * Registers the AR component classes by name in the asset database's component types: the ground
 * and wall controllers, the renderers and the small scene aids.
 */
#include "ar/register_ar_types.h"

#include "ar/ar_point_cloud_renderer.h"
#include "ar/blink.h"
#include "ar/ground_controller.h"
#include "ar/ground_reticle.h"
#include "ar/look_at_camera.h"
#include "ar/lost_product.h"
#include "ar/shadow_renderer.h"
#include "ar/viewer_side.h"
#include "ar/wall_controller.h"
#include "ar/wall_renderer.h"
#include "platform/content/asset_database.h"

namespace parvel {

void RegisterARAppTypes(platform::AssetDatabase& db) {
  auto& c = db.componentTypes();
  // Each name is a literal apart from the class, so renaming a class leaves its registered name
  // unchanged. A further component needs its include and a line here.
  c.Register<GroundController>("GroundController");
  c.Register<WallController>("WallController");
  c.Register<WallRenderer>("WallRenderer");
  c.Register<ShadowRenderer>("ShadowRenderer");
  c.Register<ARPointCloudRenderer>("ARPointCloudRenderer");
  c.Register<LostProduct>("LostProduct");
  c.Register<Blink>("Blink");
  c.Register<LookAtCamera>("LookAtCamera");
  c.Register<GroundReticle>("GroundReticle");
  c.Register<ViewerSide>("ViewerSide");
}

}  // namespace parvel
