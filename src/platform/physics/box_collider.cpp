/*
 * Checks a collider box read from content and places it in the world. The world box is worked out
 * from the node's current transform on each call, and the axis-aligned bounds are derived from
 * that box.
 */
#include "platform/physics/box_collider.h"

#include "platform/content/field_loader.h"
#include "platform/scene/node.h"

namespace platform {

void BoxCollider::Load(const nlohmann::json& j, LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
  if (!math::IsFinite(center)) ctx.Fail("center", "expected finite numbers");
  if (!math::IsFinite(size) || size.x < 0.f || size.y < 0.f || size.z < 0.f)
    ctx.Fail("size", "expected finite numbers of at least 0");
}

OrientedBox BoxCollider::worldBox() const {
  if (!node()) return {center, math::Identity(), size * 0.5f};
  const Vec3 scale = node()->lossyScale();
  // A mirrored scale is negative; abs keeps the extents at 0 or above.
  return {node()->TransformPoint(center), node()->rotation(), glm::abs(size * scale) * 0.5f};
}

Bounds BoxCollider::bounds() const {
  const OrientedBox b = worldBox();
  const glm::mat3 m = glm::mat3_cast(b.rotation);
  // Half size of the turned box along each world axis.
  Vec3 ext(0.f);
  // The columns of m are the box's turned axes. Extents (1, 1, 1) turned 45 degrees about Y reach
  // about 1.41 along X and Z.
  for (int axis = 0; axis < 3; ++axis) ext += glm::abs(m[axis]) * b.extents[axis];
  return {b.center, ext};
}

}  // namespace platform
