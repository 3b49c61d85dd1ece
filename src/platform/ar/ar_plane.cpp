/*
 * Keeps the last plane report as the node's pose plus half sizes, and answers geometry questions
 * from those two.
 */
#include "platform/ar/ar_plane.h"

#include <cmath>

#include "platform/scene/node.h"

namespace platform {

Vec3 ARPlane::center() const {
  return node()->position();
}
Vec3 ARPlane::normal() const {
  return glm::normalize(node()->up());
}
Pose ARPlane::pose() const {
  return {node()->position(), node()->rotation()};
}
Plane ARPlane::infinitePlane() const {
  return Plane(normal(), center());
}

std::vector<Vec2> ARPlane::boundary() const {
  const Vec2 e = extents_;
  return {{-e.x, -e.y}, {-e.x, e.y}, {e.x, e.y}, {e.x, -e.y}};
}

bool ARPlane::ContainsInBounds(const Vec3& worldPoint) const {
  // Turns the offset into the plane's own axes. With extents (1, 0.5), local x 0.9 and z 0.6 is
  // outside. Height off the plane is not tested.
  const Vec3 local = glm::inverse(node()->rotation()) * (worldPoint - node()->position());
  constexpr float kSlack = 1e-5f;
  return std::abs(local.x) <= extents_.x + kSlack && std::abs(local.z) <= extents_.y + kSlack;
}

void ARPlane::Apply(const BoundedPlane& r) {
  trackableId_ = r.trackableId;
  alignment_ = r.alignment;
  // Negative half sizes become 0.
  extents_ = glm::max(r.extents, Vec2(0.f));
  node()->SetPosition(r.pose.position);
  node()->SetRotation(glm::normalize(r.pose.rotation));
}

}  // namespace platform
