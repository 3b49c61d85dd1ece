#include "ar/intersection.h"

#include <algorithm>
#include <cmath>

namespace parvel {

using platform::Vec2;

namespace {
Vec2 Normalise(Vec2 v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec2(0.f);
}
// Unsigned angle in degrees; 0 when either vector is zero.
float Angle(Vec2 a, Vec2 b) {
  const float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (d < 1e-15f) return 0.f;
  return std::acos(std::clamp(glm::dot(a, b) / d, -1.f, 1.f)) * platform::math::kRad2Deg;
}
}  // namespace

bool Intersection::IsParallel(Vec2 a, Vec2 b) {
  const float angle = Angle(a, b);
  return angle == 0.f || angle == 180.f;
}

bool Intersection::IsOrthogonal(Vec2 a, Vec2 b) {
  return std::abs(glm::dot(a, b)) < 1e-6f;
}

bool Intersection::IsBetween(Vec2 a, Vec2 b, Vec2 c) {
  const Vec2 ab = b - a, ac = c - a;
  return glm::dot(ab, ac) > 0.f && glm::dot(ab, ab) >= glm::dot(ac, ac);
}

bool Intersection::GetLineIntersection(Vec2 l1_start, Vec2 l1_end, Vec2 l2_start, Vec2 l2_end,
                                       Vec2& intersection) {
  const Vec2 d1 = Normalise(l1_end - l1_start), d2 = Normalise(l2_end - l2_start);
  const Vec2 p(-d1.y, d1.x), q(-d2.y, d2.x);
  const float c = p.x * q.y - p.y * q.x;
  // Nearly parallel directions whose angle is not exactly 0 or 180 in floats still give c == 0:
  // they count as parallel rather than dividing by zero.
  if (IsParallel(p, q) || c == 0.f) {
    intersection = Vec2(0.f);
    return false;
  }
  if (IsOrthogonal(l1_start - l2_start, p)) {
    intersection = Vec2(0.f);
    return false;
  }
  const float a = glm::dot(l1_start, p), b = glm::dot(l2_start, q);
  intersection = Vec2((q.y * a - p.y * b) / c, (p.x * b - q.x * a) / c);
  return IsBetween(l1_start, l1_end, intersection) && IsBetween(l2_start, l2_end, intersection);
}

}  // namespace parvel
