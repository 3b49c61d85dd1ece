/*
 * Lets the day's shade study run on a product preview scene, by wrapping the scene in an adapter
 * and passing on the wall the preview has already placed.
 */
#include "composition/shade_study.h"

namespace parvel {

namespace {

class PreviewShadeScene final : public ShadeScene {
 public:
  explicit PreviewShadeScene(ProductPreviewScene& scene) : scene_(scene) {}
  float SetTimeOfDay(float hours) override { return scene_.SetTimeOfDay(hours); }
  platform::Vec3 SunDirection() const override { return scene_.SunDirection(); }
  platform::ShadowGridShade ShadeOfGrid(const platform::ShadowGrid& grid) override {
    return scene_.ShadeOfGrid(grid);
  }

 private:
  // Borrowed, not owned: the adapter lives on the stack of StudyShade and must not outlast the
  // scene.
  ProductPreviewScene& scene_;
};

}  // namespace

ShadeStudy StudyShade(ProductPreviewScene& scene, const ShadeStudyOptions& options) {
  PreviewShadeScene adapter(scene);
  const ProductPreviewResult& placed = scene.result();
  return StudyShade(adapter, ShadeWall{placed.wallFoot, placed.wallOutward, placed.wallRight}, options);
}

}  // namespace parvel
