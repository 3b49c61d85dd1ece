#pragma once
// The day's study of the app's own scene: the scene sun moved through the chosen day and the
// product's shade read from the very shadow map the screen's picture is drawn with. The sun
// and its light are put back as they were when the study ends.
#include "platform/math/math.h"
#include "sun/shade_study.h"

namespace platform {
class RenderSystem;
}

namespace parvel {

class ProductController;
class SunLight;

class LiveShadeScene final : public ShadeScene {
 public:
  LiveShadeScene(platform::RenderSystem& renderer, SunLight& sun, int dayOfYear);
  ~LiveShadeScene() override;
  LiveShadeScene(const LiveShadeScene&) = delete;
  LiveShadeScene& operator=(const LiveShadeScene&) = delete;

  float SetTimeOfDay(float hours) override;
  platform::Vec3 SunDirection() const override;
  platform::ShadowGridShade ShadeOfGrid(const platform::ShadowGrid& grid) override;

 private:
  platform::RenderSystem& renderer_;
  SunLight& sun_;
  int day_;
  platform::Vec4 lightColor_{1.f};
  float lightIntensity_ = 1.f;
};

// The wall under the product as it stands now, its foot on the ground at `groundY`.
ShadeWall ShadeWallOf(const ProductController& product, float groundY);

}  // namespace parvel
