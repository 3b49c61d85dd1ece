#include "platform/math/math.h"

#include <gtest/gtest.h>

namespace {

using platform::Vec3;
namespace math = platform::math;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Angles come back as given, within [0, 360), for the roll-pitch-yaw order on fixed axes.
TEST(Math, EulerRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90, 10}, {45, 270, 0}, {0, 0, 359}, {80, 10, 200}};
  for (const Vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    ExpectNear(math::ToEuler(math::FromEuler(e)), e);
  }
  // Negative input reads back wrapped.
  ExpectNear(math::ToEuler(math::FromEuler({-10, -90, 0})), {350, 270, 0});
}

// Yaw 90 turns forward to the right; pitch 90 turns forward down (left-handed, Y up).
TEST(Math, RotationDirectionsInTheSceneFrame) {
  ExpectNear(math::FromEuler({0, 90, 0}) * math::kForward, {1, 0, 0});
  ExpectNear(math::FromEuler({90, 0, 0}) * math::kForward, {0, -1, 0});
  ExpectNear(math::FromEuler({0, 0, 90}) * math::kRight, {0, 1, 0});
  // Roll is applied first, then pitch, then yaw.
  const auto q = math::FromEuler({30, 40, 50});
  const auto composed = math::AngleAxis(40, math::kUp) * math::AngleAxis(30, math::kRight) *
                        math::AngleAxis(50, math::kForward);
  ExpectNear(q * Vec3(0.3f, 0.5f, 0.7f), composed * Vec3(0.3f, 0.5f, 0.7f));
}

TEST(Math, LookRotation) {
  EXPECT_EQ(math::LookRotation(Vec3(0.f)), math::Identity());
  ExpectNear(math::LookRotation({1, 0, 0}) * math::kForward, {1, 0, 0});
  ExpectNear(math::LookRotation({1, 0, 0}) * math::kUp, {0, 1, 0});
  // Up parallel to forward still gives a rotation that looks there.
  ExpectNear(math::LookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});
}

TEST(Math, AnglesBetweenVectors) {
  EXPECT_NEAR(math::Angle({1, 0, 0}, {0, 0, 1}), 90.f, 1e-4f);
  EXPECT_NEAR(math::Angle({1, 0, 0}, {-2, 0, 0}), 180.f, 1e-3f);
  EXPECT_EQ(math::Angle({0, 0, 0}, {1, 0, 0}), 0.f);
  EXPECT_NEAR(math::SignedAngle({0, 0, 1}, {1, 0, 0}, math::kUp), 90.f, 1e-4f);
  EXPECT_NEAR(math::SignedAngle({1, 0, 0}, {0, 0, 1}, math::kUp), -90.f, 1e-4f);
}

}  // namespace
