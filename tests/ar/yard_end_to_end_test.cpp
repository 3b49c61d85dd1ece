// The ground and wall in the simulated yard, driven only by moving the phone and changing the
// application state, as the build-wall screens do.
#include <gtest/gtest.h>

#include "ar/wall_scene.h"
#include "platform/render/renderers.h"
#include "platform/runtime/subscriptions.h"

namespace {

using platform::Vec3;

struct Outcome {
  double groundFoundAfter = -1.0;
  float width = 0.f;
  std::string widthLabel;
  float height = 0.f;
  std::string heightLabel;
};

Outcome BuildWall(const std::function<void(platform::SimulatedTrackingSettings&)>& tune) {
  testing_ar::WallScene scene("yard", tune);
  auto& rig = scene.rig;
  const Vec3 eye = rig.provider->environment().startPose.position;
  Outcome out;
  bool found = false;
  platform::Subscriptions subs;
  subs += scene.ground->didFindGround.Subscribe([&] { found = true; });

  // Find the ground: the phone looks down at the lawn.
  scene.State(scene.states.findGround);
  const double start = rig.time();
  rig.Aim(eye, {0.f, 0.f, 2.5f});
  if (rig.world.RunUntil([&] { return found; }, 5 * 45)) out.groundFoundAfter = rig.time() - start;

  // Mark two spots 3.456 m apart at the foot of an imagined wall.
  const Vec3 a(-1.728f, 0.f, 3.f), b(1.728f, 0.f, 3.f);
  scene.State(scene.states.placeFirst);
  rig.Aim(eye, a);
  rig.Run(0.5);
  scene.State(scene.states.transition);
  scene.State(scene.states.placeSecond);
  rig.Aim(eye, b);
  rig.Run(0.5);
  out.width = glm::distance(scene.wall->firstPointPosition(), scene.wall->secondPointPosition());
  out.widthLabel = scene.renderer()._quataText->text;

  // Aim at the wall 1.2 m above its foot.
  scene.State(scene.states.height);
  rig.Aim(eye, {0.4f, 1.2f, 3.f});
  rig.Run(0.3);
  out.height = scene.wall->GetHeight();
  out.heightLabel = scene.renderer()._quataText->text;
  return out;
}

TEST(YardEndToEnd, GroundWallAndHeightUnderTheDefaultTrackingError) {
  const Outcome o = BuildWall({});
  ASSERT_GE(o.groundFoundAfter, 0.0) << "no ground within 5 s";
  EXPECT_LE(o.groundFoundAfter, 2.0);
  EXPECT_NEAR(o.width, 3.456f, 0.02f);
  EXPECT_NEAR(o.height, 1.2f, 0.03f);
}

TEST(YardEndToEnd, ExactWithoutTrackingError) {
  const Outcome o = BuildWall([](platform::SimulatedTrackingSettings& s) { s.heightError = 0.f; });
  EXPECT_NEAR(o.width, 3.456f, 1e-4f);
  EXPECT_EQ(o.widthLabel, "Width: 346 cm");
  EXPECT_NEAR(o.height, 1.2f, 1e-3f);
  EXPECT_EQ(o.heightLabel, "Height: 120 cm");
}

}  // namespace
