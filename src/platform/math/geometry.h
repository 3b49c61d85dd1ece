#pragma once
// Rays, infinite planes and oriented boxes, with the intersections the scene queries need.
#include "platform/math/math.h"

namespace platform {

struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Points p with dot(normal, p) + distance >= 0 are on the inner side.
struct Plane {
  Vec3 normal{0.f, 1.f, 0.f};
  float distance = 0.f;

  Plane() = default;
  Plane(const Vec3& n, float d) : normal(n), distance(d) {}
  // The plane through a point with a normal (normalised here).
  Plane(const Vec3& inNormal, const Vec3& point);

  float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }
  // Distance along the ray to the plane; true only when the plane lies in front of the origin.
  // A ray parallel to the plane yields false and 0.
  bool Raycast(const Ray& ray, float& enter) const;
};

// A box of half sizes `extents` around `center`, turned by `rotation`.
struct OrientedBox {
  Vec3 center{0.f};
  Quat rotation = math::Identity();
  Vec3 extents{0.5f};
};

// Nearest entry distance of a ray into a box (0 when the origin is inside); false on a miss.
// Boxes with a zero extent along an axis are flat and still hit.
bool RaycastBox(const Ray& ray, const OrientedBox& box, float& distance);

}  // namespace platform
