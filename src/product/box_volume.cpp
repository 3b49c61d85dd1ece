/*
 * Loads a box with strictly positive, finite sizes and measures the world-aligned box that
 * encloses it once its node's transform is applied.
 */
#include "product/box_volume.h"

#include "platform/content/load_context.h"
#include "platform/scene/node.h"

namespace parvel {

using platform::Vec3;
using platform::Vec4;

void BoxVolume::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  center = ctx.OptionalVec3(data, "center", center);
  size = ctx.OptionalVec3(data, "size", size);
  for (int i = 0; i < 3; ++i)
    if (!(size[i] > 0.f) || !std::isfinite(size[i])) ctx.Fail("size", "every component must be above zero");
}

platform::Bounds BoxVolume::WorldBounds() const {
  if (!node()) return {center, size * 0.5f};
  const platform::Mat4 m = node()->localToWorld();
  Vec3 lo(1e30f), hi(-1e30f);
  const Vec3 e = size * 0.5f;
  // Each bit of i picks the sign on one axis, so i = 5 is the corner +X, -Y, +Z. Under rotation
  // any corner can be the outermost, hence all eight.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = center + e * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    const Vec3 w = Vec3(m * Vec4(corner, 1.f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace parvel
