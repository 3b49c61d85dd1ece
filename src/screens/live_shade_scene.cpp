/*
 * Moves the scene sun through sampled hours of one day and reads the shade from the renderer. The
 * constructor saves the scene light's colour and strength, SetTimeOfDay overwrites them for the
 * sampled hour, and the destructor puts them back. An hour has to be set before ShadeOfGrid
 * prepares and reads its frame. ShadeWallOf needs no study: it derives the wall from the product's
 * pose.
 */
#include "screens/live_shade_scene.h"

#include "platform/render/light.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"
#include "product/product_controller.h"
#include "sun/sun_light.h"
#include "sun/sun_light_calculation.h"

namespace parvel {

LiveShadeScene::LiveShadeScene(platform::RenderSystem& renderer, SunLight& sun, int dayOfYear)
    : renderer_(renderer), sun_(sun), day_(dayOfYear) {
  if (platform::Light* light = sun_.GetSceneLight()) {
    lightColor_ = light->color;
    lightIntensity_ = light->intensity;
  }
}

LiveShadeScene::~LiveShadeScene() {
  if (platform::Light* light = sun_.GetSceneLight()) {
    light->color = lightColor_;
    light->intensity = lightIntensity_;
  }
  sun_.UpdateLight();
}

float LiveShadeScene::SetTimeOfDay(float hours) {
  SunLightCalculation* calc = sun_.SunLightCalculation.get();
  // Without a calculation the hour counts as deep night.
  if (!calc) return -90.f;
  calc->SetSun(sun_.latitude, sun_.longitude, sun_.offsetUTC, day_, hours, sun_.northDirection,
               sun_.overcastFactor, sun_.artisticSunAzimuth, sun_.overrideAzimuth);
  // The angle may come as 0 to 360: 350 becomes -10, below the horizon, while 40 stays.
  const float altitude = calc->sunAltitude > 180.f ? calc->sunAltitude - 360.f : calc->sunAltitude;
  // The picture of a night hour gives its light no strength, and a light without any casts no
  // shadow map: the sampled hour gets the sun's full light while it is up.
  if (platform::Light* light = sun_.GetSceneLight()) {
    light->color = platform::Vec4(1.f);
    light->intensity = altitude > 0.f ? 1.f : 0.f;
  }
  return altitude;
}

platform::Vec3 LiveShadeScene::SunDirection() const {
  const SunLightCalculation* calc = sun_.SunLightCalculation.get();
  if (!calc || !calc->sceneLightTransform) return platform::Vec3(0.f, -1.f, 0.f);
  return -calc->sceneLightTransform->forward();
}

platform::ShadowGridShade LiveShadeScene::ShadeOfGrid(const platform::ShadowGrid& grid) {
  // With no frame the answer still has the grid's size, filled with zeros; negative counts become
  // 0 before the cast, which would turn them into huge sizes.
  if (!renderer_.Prepare())
    return platform::ShadowGridShade(
        static_cast<size_t>(std::max(grid.columns, 0)) * static_cast<size_t>(std::max(grid.rows, 0)), 0);
  return renderer_.backend().ShadeOfGrid(renderer_.lastFrame(), grid);
}

ShadeWall ShadeWallOf(const ProductController& product, float groundY) {
  ShadeWall w;
  platform::Vec3 out = product.rotation() * platform::math::kForward;
  out.y = 0.f;
  // A product facing straight up or down has no horizontal direction left to normalize.
  w.outward = glm::length(out) > 1e-4f ? glm::normalize(out) : platform::Vec3(0.f, 0.f, -1.f);
  w.right = glm::normalize(glm::cross(platform::math::kUp, w.outward));
  const platform::Vec3 face = product.position() - w.outward * product.depth();
  const platform::Vec3 centre = product.Bounds().center;
  // Slides along the wall until level with the product's centre, without leaving the wall plane.
  w.foot = face + w.right * glm::dot(centre - face, w.right);
  w.foot.y = groundY;
  return w;
}

}  // namespace parvel
