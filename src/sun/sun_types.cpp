/*
 * Fills the database's two type tables so that authored data can name the sun's types: SceneTime
 * goes into the asset table, the rest into the component table.
 */
#include "sun/sun_types.h"

#include "platform/content/asset_database.h"
#include "platform/render/light.h"
#include "sun/point_as_util.h"
#include "sun/real_heading_controller.h"
#include "sun/real_sun_ar.h"
#include "sun/real_sun_ar_switcher.h"
#include "sun/scene_time.h"
#include "sun/sun_light.h"

namespace parvel {

void RegisterSunTypes(platform::AssetDatabase& db) {
  db.assetTypes().Register<SceneTime>("SceneTime");
  auto& components = db.componentTypes();
  // These two belong to the platform and other code may register them too, so each name is tested
  // first.
  if (!components.Has("Light")) components.Register<platform::Light>("Light");
  if (!components.Has("LensFlare")) components.Register<platform::LensFlare>("LensFlare");
  components.Register<SunLight>("SunLight");
  components.Register<PointAsUtil>("PointAsUtil");
  components.Register<RealSunAR>("RealSunAR");
  components.Register<RealSunARSwitcher>("RealSunARSwitcher");
  components.Register<RealHeadingController>("RealHeadingController");
}

}  // namespace parvel
