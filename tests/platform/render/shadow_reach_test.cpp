#include "platform/render/shadow_reach.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// A camera 6 m up looking down on the origin, a sun straight overhead whose map spans 1 m around
// the origin: the reach is the square under the map, small on a large screen.
struct Scene {
  Mat4 viewProjection = glm::perspective(glm::radians(60.f), 1.f, 0.1f, 100.f) *
                        glm::lookAt(Vec3(0.f, 6.f, 0.01f), Vec3(0.f), Vec3(0.f, 1.f, 0.f));
  Mat4 light = glm::ortho(-0.5f, 0.5f, -0.5f, 0.5f, 0.f, 20.f) *
               glm::lookAt(Vec3(0.f, 10.f, 0.f), Vec3(0.f), Vec3(0.f, 0.f, 1.f));
  Vec2 Pixel(const Vec3& p) const {
    const Vec4 c = viewProjection * Vec4(p, 1.f);
    return (Vec2(c) / c.w * 0.5f + 0.5f) * 512.f;
  }
};

bool Inside(const PixelBox& b, const Vec2& p) {
  return p.x >= static_cast<float>(b.x) && p.x <= static_cast<float>(b.x + b.width) &&
         p.y >= static_cast<float>(b.y) && p.y <= static_cast<float>(b.y + b.height);
}

TEST(ShadowReach, ReachIsTheCatchersPartUnderTheMap) {
  const Scene s;
  const Bounds ground{Vec3(0.f), Vec3(20.f, 0.f, 20.f)};
  const PixelBox reach = ShadowReachOnScreen(s.viewProjection, s.light, 0.f, ground, 512, 512);
  ASSERT_FALSE(reach.empty());
  // Every point under the map is inside; the box is a small part of the screen.
  for (float x : {-0.5f, 0.f, 0.5f})
    for (float z : {-0.5f, 0.f, 0.5f}) EXPECT_TRUE(Inside(reach, s.Pixel({x, 0.f, z}))) << x << " " << z;
  EXPECT_LT(reach.width * reach.height, 512 * 512 / 8);
  // The normal offset widens the reach by what it can move a point.
  const PixelBox biased = ShadowReachOnScreen(s.viewProjection, s.light, 0.2f, ground, 512, 512);
  EXPECT_TRUE(Inside(biased, s.Pixel({0.69f, 0.f, 0.f})));
  EXPECT_GT(biased.width, reach.width);
}

TEST(ShadowReach, CatcherAwayFromTheMapOrBehindTheCameraReachesNothing) {
  const Scene s;
  EXPECT_TRUE(ShadowReachOnScreen(s.viewProjection, s.light, 0.f, {Vec3(5.f, 0.f, 0.f), Vec3(1.f, 0.f, 1.f)},
                                  512, 512)
                  .empty());
  // Above the camera, where the map also reaches, but not in front of it.
  EXPECT_TRUE(ShadowReachOnScreen(s.viewProjection, s.light, 0.f, {Vec3(0.f, 8.f, 0.f), Vec3(2.f, 0.f, 2.f)},
                                  512, 512)
                  .empty());
}

TEST(ShadowReach, CatcherThroughTheNearPlaneIsCutThere) {
  // A wall from far in front of the camera to behind it, all of it under a wide map: the reach
  // is what is in front, clamped to the screen.
  const Mat4 vp = glm::perspective(glm::radians(60.f), 1.f, 0.1f, 100.f) *
                  glm::lookAt(Vec3(0.f, 1.f, 0.f), Vec3(0.f, 1.f, 10.f), Vec3(0.f, 1.f, 0.f));
  const Mat4 light = glm::ortho(-50.f, 50.f, -50.f, 50.f, 0.f, 100.f) *
                     glm::lookAt(Vec3(0.f, 50.f, 0.f), Vec3(0.f), Vec3(0.f, 0.f, 1.f));
  const PixelBox reach =
      ShadowReachOnScreen(vp, light, 0.f, {Vec3(1.f, 1.f, 0.f), Vec3(0.f, 1.f, 20.f)}, 512, 512);
  ASSERT_FALSE(reach.empty());
  EXPECT_GE(reach.x, 0);
  EXPECT_LE(reach.x + reach.width, 512);
  EXPECT_GT(reach.width, 100);
}

}  // namespace
}  // namespace platform
