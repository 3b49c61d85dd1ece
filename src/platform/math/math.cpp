/*
 * Builds rotations from angles, axes and directions and reads them back as degrees. FromEuler and
 * ToEuler must keep to the same rotation order, since ToEuler picks its matrix elements for that
 * product.
 */
#include "platform/math/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::math {

// The axis can have any length but zero, which would give NaN.
Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat FromEuler(const Vec3& d) {
  // Fixed axes Z, then X, then Y: q = yaw * pitch * roll.
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0.f) r += 360.f;
  // A tiny negative angle plus 360 can round to exactly 360, which has to become 0. Otherwise -90
  // gives 270 and 725 gives 5.
  if (r >= 360.f) r -= 360.f;
  return r;
}

Vec3 ToEuler(const Quat& qIn) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row].
  const float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
  const float m00 = m[0][0], m20 = m[0][2];
  // Rounding can push the sine slightly past 1, where asin gives NaN.
  const float sx = std::clamp(-m12, -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Looking straight up or down, yaw and roll turn about the same line, so all of it is read as
    // yaw: pitch 90, yaw 30, roll 10 comes back as (90, 20, 0), the same rotation.
    y = std::atan2(-m20, m00);
    z = 0.f;
  }
  return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < 1e-6f) return Identity();
  const Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Up parallel to forward: pick any perpendicular right.
    x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
  }
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const Vec3& a, const Vec3& b) {
  const float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (d < 1e-15f) return 0.f;
  return std::acos(std::clamp(glm::dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
}

// Only the direction of axis matters, not its length. From kForward to kRight about kUp is +90;
// opposite vectors give +180.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
  const float angle = Angle(a, b);
  const float s = glm::dot(axis, glm::cross(a, b));
  return s < 0.f ? -angle : angle;
}

// Scales first, then rotates, then moves: with scale 2, yaw 90 and position (0, 0, 5), the point
// (1, 0, 0) ends at (0, 0, 3).
Mat4 TRS(const Vec3& p, const Quat& r, const Vec3& s) {
  Mat4 m = glm::translate(Mat4(1.f), p) * glm::mat4_cast(r);
  return glm::scale(m, s);
}

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
float InverseLerp(float a, float b, float v) {
  return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
  const float len2 = glm::dot(n, n);
  if (len2 < 1e-15f) return v;
  return v - n * (glm::dot(v, n) / len2);
}

}  // namespace platform::math
