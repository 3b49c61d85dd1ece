/*
 * Checks the camera's conversions between world, viewport and screen, its rays and its view
 * frustum, and then plane and box intersections on their own. SetUp gives each camera test a fresh
 * world and the same pose. Several checks go there and back: a viewport point is turned into a
 * world point or a ray, and WorldToViewportPoint has to return the same values. The geometry tests
 * use shapes whose distances can be worked out by hand.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/runtime/world.h"

namespace {

using platform::Bounds;
using platform::Camera;
using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = world.CreateGroup("Test")->AddChild("Camera");
    camera = node->AddComponent<Camera>();
    camera->fieldOfView = 60.f;
    // Width and height differ, and the camera is off the origin and turned about two axes, so
    // mixed-up sides or a missing transform show up.
    camera->pixelWidth = 1000;
    camera->pixelHeight = 2000;
    node->SetPosition({1.f, 1.5f, -2.f});
    node->SetEulerAngles({30.f, 40.f, 0.f});
  }
  platform::World world;
  platform::Node* node = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ViewportRoundTripAndDepthSign) {
  // In viewport coordinates x and y run from 0 to 1 across the picture and z is the depth in world
  // units, so a point 4 ahead maps to (0.5, 0.5, 4).
  const Vec3 fwd = node->forward();
  EXPECT_NEAR(glm::length(camera->WorldToViewportPoint(node->position() + fwd * 4.f) - Vec3(0.5f, 0.5f, 4.f)),
              0.f, 1e-4f);
  for (const Vec3 v :
       {Vec3(0.1f, 0.9f, 3.f), Vec3(0.5f, 0.5f, 0.2f), Vec3(1.f, 0.f, 50.f), Vec3(0.3f, 0.7f, -2.f)}) {
    const Vec3 w = camera->ViewportToWorldPoint(v);
    const Vec3 back = camera->WorldToViewportPoint(w);
    EXPECT_NEAR(glm::length(back - v), 0.f, 1e-3f) << v.x << "," << v.y << "," << v.z;
  }
  // Behind the camera the depth is negative.
  EXPECT_LT(camera->WorldToViewportPoint(node->position() - fwd).z, 0.f);
  // Screen pixels scale the viewport by the pixel size.
  const Vec3 s = camera->WorldToScreenPoint(camera->ViewportToWorldPoint({0.25f, 0.75f, 5.f}));
  EXPECT_NEAR(s.x, 250.f, 0.05f);
  EXPECT_NEAR(s.y, 1500.f, 0.05f);
}

TEST_F(CameraTest, RaysPassThroughTheirViewportPoint) {
  for (const Vec2 v : {Vec2(0.5f, 0.5f), Vec2(0.f, 0.f), Vec2(1.f, 1.f), Vec2(0.2f, 0.8f)}) {
    const platform::Ray ray = camera->ViewportPointToRay(v);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    // Any point on the ray must fall on the same viewport point; 7 is an arbitrary distance.
    const Vec3 onRay = camera->WorldToViewportPoint(ray.GetPoint(7.f));
    EXPECT_NEAR(onRay.x, v.x, 1e-4f);
    EXPECT_NEAR(onRay.y, v.y, 1e-4f);
    EXPECT_GT(onRay.z, 0.f);
    // The ray starts on the near plane.
    EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->nearClipPlane, 1e-5f);
  }
  const platform::Ray centre = camera->ScreenPointToRay({500.f, 1000.f});
  EXPECT_NEAR(glm::length(centre.direction - node->forward()), 0.f, 1e-5f);
}

TEST_F(CameraTest, FrustumPlanesAndBoxTest) {
  const auto planes = camera->FrustumPlanes();
  // A point just inside each corner of the view is inside all planes; one just outside is not.
  for (const Vec2 v : {Vec2(0.02f, 0.02f), Vec2(0.98f, 0.98f), Vec2(0.02f, 0.98f)}) {
    const Vec3 inside = camera->ViewportToWorldPoint({v.x, v.y, 10.f});
    for (const auto& p : planes) EXPECT_GE(p.GetDistanceToPoint(inside), 0.f);
  }
  // This lies 5 % beyond the right edge. Asking planes[1] alone also fixes the place of the right
  // plane in the array.
  const Vec3 outside = camera->ViewportToWorldPoint({1.05f, 0.5f, 10.f});
  EXPECT_LT(planes[1].GetDistanceToPoint(outside), 0.f);  // right plane

  const Vec3 p = node->position(), f = node->forward(), r = node->right();
  struct Case {
    const char* what;
    Bounds box;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"ahead", {p + f * 5.f, Vec3(0.1f)}, true},
      {"behind", {p - f * 5.f, Vec3(0.1f)}, false},
      {"beyond far", {p + f * (camera->farClipPlane + 5.f), Vec3(1.f)}, false},
      {"nearer than near", {p + f * 0.01f, Vec3(0.005f)}, false},
      {"far to the right", {p + f * 5.f + r * 20.f, Vec3(0.5f)}, false},
      {"straddles the right edge", {camera->ViewportToWorldPoint({1.f, 0.5f, 5.f}), Vec3(0.3f)}, true},
      {"encloses the camera", {p, Vec3(3.f)}, true},
  };
  // A box counts as visible when part of it lies within the planes, so one centred on the edge
  // passes.
  for (const auto& c : cases) EXPECT_EQ(Camera::TestPlanesAABB(planes, c.box), c.visible) << c.what;
}

TEST(Geometry, PlaneRaycast) {
  const platform::Plane ground(math::kUp, Vec3(0.f, -1.f, 0.f));
  float enter = -1.f;
  // The plane lies 1 below the start and the ray falls at 45 degrees, so it travels √2 to reach
  // it.
  EXPECT_TRUE(ground.Raycast({Vec3(0.f), glm::normalize(Vec3(0.f, -1.f, 1.f))}, enter));
  EXPECT_NEAR(enter, std::sqrt(2.f), 1e-5f);
  EXPECT_FALSE(ground.Raycast({Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, enter));  // parallel
  // A miss by a parallel ray sets enter to 0, overwriting the distance of the hit before.
  EXPECT_EQ(enter, 0.f);
  EXPECT_FALSE(ground.Raycast({Vec3(0.f), Vec3(0.f, 1.f, 0.f)}, enter));  // pointing away
  EXPECT_FALSE(std::isnan(enter));
}

TEST(Geometry, RaycastBox) {
  const platform::OrientedBox box{Vec3(0.f, 0.f, 5.f), math::AngleAxis(45.f, math::kUp), Vec3(1.f)};
  float d = 0.f;
  EXPECT_TRUE(platform::RaycastBox({Vec3(0.f), math::kForward}, box, d));
  // Half a side is 1, so an edge turned to the ray reaches √2 towards it: 5 - 1.414 = 3.586.
  EXPECT_NEAR(d, 5.f - std::sqrt(2.f), 1e-4f);  // the turned box shows its edge
  EXPECT_FALSE(platform::RaycastBox({Vec3(3.f, 0.f, 0.f), math::kForward}, box, d));
  EXPECT_FALSE(platform::RaycastBox({Vec3(0.f, 0.f, 10.f), math::kForward}, box, d));  // behind the origin
  EXPECT_TRUE(platform::RaycastBox({Vec3(0.f, 0.f, 5.f), math::kForward}, box, d));
  EXPECT_EQ(d, 0.f);  // from inside
  // A flat box (zero thickness) is still hit face on.
  const platform::OrientedBox flat{Vec3(0.f, 0.f, 5.f), math::Identity(), Vec3(1.f, 1.f, 0.f)};
  // Both faces coincide at z = 5, so entering and leaving at the same distance must still count as
  // a hit.
  EXPECT_TRUE(platform::RaycastBox({Vec3(0.f), math::kForward}, flat, d));
  EXPECT_NEAR(d, 5.f, 1e-5f);
}

}  // namespace
