/*
 * Intersects rays with planes and boxes. Distances count in lengths of ray.direction, so they are
 * true distances only for a unit direction.
 */
#include "platform/math/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

Plane::Plane(const Vec3& inNormal, const Vec3& point) {
  const float len = glm::length(inNormal);
  normal = len > 1e-12f ? inNormal / len : math::kUp;
  // Makes the given point lie at distance 0: normal (0, 2, 0) and point (0, 3, 0) give up and -3,
  // and a point at y = 5 is then 2 away.
  distance = -glm::dot(normal, point);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float vdot = glm::dot(ray.direction, normal);
  const float ndot = -glm::dot(ray.origin, normal) - distance;
  if (std::abs(vdot) < 1e-6f) {
    enter = 0.f;
    return false;
  }
  enter = ndot / vdot;
  return enter > 0.f;
}

bool RaycastBox(const Ray& ray, const OrientedBox& box, float& distance) {
  const Quat inv = glm::inverse(box.rotation);
  const Vec3 o = inv * (ray.origin - box.center);
  const Vec3 d = inv * ray.direction;
  // Starting at 0 gives 0 for an origin inside and rejects boxes behind the ray.
  float tMin = 0.f;
  float tMax = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    const float e = std::abs(box.extents[i]);
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -e || o[i] > e) return false;
      continue;
    }
    float t1 = (-e - o[i]) / d[i];
    float t2 = (e - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  distance = tMin;
  return true;
}

}  // namespace platform
