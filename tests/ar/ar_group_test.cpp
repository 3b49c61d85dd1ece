// The packaged AR group: its installer binds the tracker's managers, the camera and the ground
// and wall controllers, and the ground is found in the simulated yard of a running app.
#include <gtest/gtest.h>

#include "ar/ground_controller.h"
#include "ar/wall_controller.h"
#include "ar/wall_renderer.h"
#include "composition/application.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "test_support.h"

namespace {

TEST(ARGroup, FindsTheGroundInTheRunningApp) {
  parvel::testing::TempFolder data;
  parvel::Application app(parvel::ApplicationOptions{{}, data.path(), {}, {}, "en"});
  app.Start();
  app.RunFrames(5);
  platform::Container* ar = platform::Registry::Get().FindContainer("AR");
  ASSERT_NE(ar, nullptr);
  auto* ground = ar->Resolve<parvel::GroundController>();
  auto* wall = ar->Resolve<parvel::WallController>();
  ASSERT_NE(ar->TryResolve<platform::ARSession>(), nullptr);
  ASSERT_NE(ar->TryResolve<platform::ARPlaneManager>(), nullptr);
  ASSERT_NE(wall->wallInstance(), nullptr);
  EXPECT_FALSE(wall->wallInstance()->wall()->activeSelf());  // made hidden

  const platform::Vec3 eye = app.arProvider().environment().startPose.position;
  app.arProvider().AimAt(eye, {0.f, 0.f, 2.f});
  app.RunFrames(2 * 45);
  EXPECT_NE(ground->position(), platform::Vec3(0.f));
  EXPECT_NEAR(ground->position().y, 0.f, 0.03f);
  // The scene camera follows the phone.
  EXPECT_LT(glm::distance(ar->Resolve<platform::Camera>()->node()->position(), eye), 1e-4f);
}

TEST(ARGroup, AnEnvironmentNameMayNotLeaveItsFolder) {
  parvel::testing::TempFolder data;
  parvel::ApplicationOptions options{{}, data.path(), {}, {}, "en"};
  options.environment = "../project";
  EXPECT_THROW(parvel::Application app(options), std::invalid_argument);
}

}  // namespace
