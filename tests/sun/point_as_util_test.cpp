/*
 * Checks that a node with PointAsUtil takes over the direction of the light its sun drives, and
 * stays as it was when no sun is set. The scene is stepped for a few frames, since sun and
 * follower do their work per frame.
 */
#include "sun/point_as_util.h"

#include <gtest/gtest.h>

#include "platform/render/light.h"
#include "sun/sun_light.h"
#include "sun/sun_test_support.h"

namespace {

// The node follows the scene light's world rotation every frame, wherever its parent points.
TEST(PointAsUtil, FollowsTheSceneLight) {
  sun_test::SunScene scene;
  auto sunNode = std::make_unique<platform::Node>("Sun");
  auto* sun = sunNode->AddComponent<parvel::SunLight>();
  sun->latitude = 50.08f;
  sun->longitude = 14.42f;
  sun->offsetUTC = 1.f;
  sun->dayOfYear = 172;
  sun->timeInHours = 9.f;
  scene.root->AddChild(std::move(sunNode));

  platform::Node* turned = scene.root->AddChild("Turned");
  // With the parent turned by 90 degrees, copying the light's rotation as a local one would point
  // the arrow elsewhere.
  turned->SetEulerAngles(platform::Vec3(0.f, 90.f, 0.f));
  auto arrowNode = std::make_unique<platform::Node>("Arrow");
  auto* util = arrowNode->AddComponent<parvel::PointAsUtil>();
  util->pointAs = sun;
  platform::Node* arrow = turned->AddChild(std::move(arrowNode));

  scene.world.RunFrames(2);
  // Kept by value, as the morning direction to compare with after the time has changed.
  const platform::Quat light = sun->GetSceneLight()->node()->rotation();
  EXPECT_NEAR(glm::distance(arrow->forward(), light * platform::math::kForward), 0.f, 1e-5f);
  sun->timeInHours = 16.f;
  scene.world.RunFrames(2);
  EXPECT_NEAR(glm::distance(arrow->forward(), sun->GetSceneLight()->node()->forward()), 0.f, 1e-5f);
  // Without this, an arrow and a light that both stood still would pass.
  EXPECT_GT(glm::distance(arrow->forward(), light * platform::math::kForward), 0.1f);
}

TEST(PointAsUtil, WithoutASunNothingMoves) {
  sun_test::SunScene scene;
  auto* util = scene.root->AddChild("Arrow")->AddComponent<parvel::PointAsUtil>();
  util->node()->SetEulerAngles(platform::Vec3(10.f, 20.f, 0.f));
  const platform::Quat before = util->node()->rotation();
  scene.world.RunFrames(2);
  EXPECT_EQ(util->node()->rotation(), before);
}

}  // namespace
