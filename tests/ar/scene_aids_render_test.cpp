// The AR aids and the product's shade as the user sees them: the typical run is played up to each
// picture at a small screen, and that frame is drawn with and without the thing under test.
#include <memory>

#include <gtest/gtest.h>

#include "ar/shadow_renderer.h"
#include "ar/wall_controller.h"
#include "ar/wall_renderer.h"
#include "composition/application.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/scene/node.h"
#include "product/product.h"
#include "product/product_controller.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "test_support.h"

namespace {

using platform::Vec3;

// Large enough that the 2.5 cm line spans a few pixels at the run's distances.
constexpr int kWidth = 360, kHeight = 640;

class SceneAidsRender : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::Get().Reset();
    try {
      backend_ = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError& e) {
      FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
    }
  }
  std::unique_ptr<platform::gles::GlesBackend> backend_;
};

// Mean colour of a small square around a world point, and whether it lies on the picture.
struct Spot {
  Vec3 colour{0.f};
  bool onPicture = false;
};
Spot At(const platform::RgbImage& img, const platform::Camera& cam, const Vec3& world) {
  const Vec3 s = cam.WorldToScreenPoint(world);
  const int x = static_cast<int>(s.x), y = kHeight - 1 - static_cast<int>(s.y);
  if (s.z <= 0.f || x < 2 || y < 2 || x >= kWidth - 3 || y >= kHeight - 3) return {};
  return {img.Mean(x - 2, y - 2, x + 3, y + 3), true};
}

TEST_F(SceneAidsRender, MarkersLineWallPanelAndShadeAreSeenWhereTheyStand) {
  parvel::testing::TempFolder data;
  parvel::ApplicationOptions options;
  options.dataFolder = data.path();
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  parvel::Application app(options);
  platform::RenderSystem renderer(app.world(), *backend_, app.renderSettings());
  platform::SyntheticEnvironmentImage yard(
      platform::SyntheticEnvironment::FromYard(app.arProvider().environment()));
  renderer.SetCameraImage(&yard);
  app.Start();
  parvel::SessionDriver driver(app, data.path(), nullptr);
  driver.progress = [](const std::string&) {};
  const auto scenario =
      parvel::Scenario::Load(std::string(PARVEL_CONTENT_DIR) + "/scenarios/typical_run.json");

  const auto draw = [&] {
    renderer.RenderNow();
    return renderer.Capture();
  };
  bool sawSecond = false, sawHeight = false, sawPlaced = false;
  for (const auto& step : scenario.steps) {
    const auto* picture = std::get_if<parvel::PictureStep>(&step.action);
    if (!picture) {
      // Gestures are given in pixels of the full-size screen: the pictures here come before them.
      if (std::holds_alternative<parvel::TouchStep>(step.action)) break;
      ASSERT_NO_THROW(driver.Run(step)) << step.Describe();
      continue;
    }
    const std::string& name = picture->name;
    // The AR group is there once the app has loaded it.
    platform::Container& ar = *platform::Registry::Get().FindContainer("AR");
    auto& walls = *ar.Resolve<parvel::WallController>();
    auto& camera = *ar.Resolve<platform::Camera>();
    platform::Node* aids = walls.wallInstance()->node();
    if (name == "05_second_point") {
      sawSecond = true;
      // Only the two markers and the line go: the wall panel behind them stays, so that a tinted
      // panel cannot stand in for a missing marker.
      parvel::WallRenderer& looks = *walls.wallInstance();
      platform::Node* const marks[] = {looks.firstPoint(), looks.secondPoint(), looks.lineRenderer()->node()};
      const auto shown = draw();
      for (platform::Node* n : marks) n->SetActive(false);
      const auto bare = draw();
      for (platform::Node* n : marks) n->SetActive(true);
      const Vec3 a = walls.firstPointPosition(), b = walls.secondPointPosition();
      for (const Vec3& p : {a, b, (a + b) * 0.5f}) {
        const Spot s = At(shown, camera, p), e = At(bare, camera, p);
        ASSERT_TRUE(s.onPicture);
        EXPECT_GT(glm::length(s.colour - e.colour), 0.05f) << "nothing drawn at " << p.x << ", " << p.z;
      }
      // The pins' heads stand above the points.
      for (const Vec3& p : {a, b}) {
        const Vec3 head = p + Vec3(0.f, 0.33f, 0.f);
        const Spot s = At(shown, camera, head), e = At(bare, camera, head);
        ASSERT_TRUE(s.onPicture);
        EXPECT_GT(glm::length(s.colour - e.colour), 0.05f) << "no pin head over " << p.x << ", " << p.z;
      }
    } else if (name == "06_height") {
      sawHeight = true;
      const auto shown = draw();
      aids->SetActive(false);
      const auto bare = draw();
      aids->SetActive(true);
      const Vec3 a = walls.firstPointPosition(), b = walls.secondPointPosition();
      int tinted = 0, seen = 0;
      for (float along : {0.2f, 0.5f, 0.8f})
        for (float up : {0.5f, 1.5f, 3.f}) {
          const Spot s = At(shown, camera, a + (b - a) * along + Vec3(0.f, up, 0.f));
          const Spot e = At(bare, camera, a + (b - a) * along + Vec3(0.f, up, 0.f));
          if (!s.onPicture) continue;
          ++seen;
          tinted += glm::length(s.colour - e.colour) > 0.05f;
        }
      EXPECT_GE(seen, 4);
      EXPECT_EQ(tinted, seen) << "the wall panel leaves parts of the wall untinted";
    } else if (name == "07_placed") {
      sawPlaced = true;
      auto* product = ar.Resolve<parvel::ProductController>()->product();
      ASSERT_NE(product, nullptr);
      const auto shown = draw();
      std::vector<std::pair<platform::Renderer*, platform::ShadowCasting>> casters;
      for (auto* r : product->node()->GetComponentsInChildren<platform::Renderer>(true)) {
        casters.emplace_back(r, r->shadowCasting);
        r->shadowCasting = platform::ShadowCasting::Off;
      }
      const auto unshaded = draw();
      for (auto& [r, c] : casters) r->shadowCasting = c;
      int darkened = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const Vec3 s = shown.At(x, y), u = unshaded.At(x, y);
          darkened += (u.x + u.y + u.z) - (s.x + s.y + s.z) > 0.15f;
        }
      EXPECT_GT(darkened, kWidth * kHeight / 100) << "no shade of the product on the facade or the terrace";
      break;
    }
  }
  EXPECT_TRUE(sawSecond && sawHeight && sawPlaced);
}

}  // namespace
