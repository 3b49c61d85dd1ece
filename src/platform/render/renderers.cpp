#include "platform/render/renderers.h"

#include <stdexcept>

#include "platform/scene/node.h"

namespace platform {

Material& Renderer::InstanceMaterial(size_t slot) {
  if (slot >= materials.size())
    throw std::out_of_range("renderer " + name() + ": no material slot " + std::to_string(slot));
  auto& m = materials[slot];
  if (!m) m = std::make_shared<Material>();
  if (m.use_count() > 1) m = std::make_shared<Material>(*m);
  return *m;
}

Bounds MeshRenderer::WorldBounds() const {
  if (!mesh || !node()) return {};
  const Bounds local = mesh->ComputeBounds();
  const Mat4 m = node()->localToWorld();
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner =
        local.center + local.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    const Vec3 w = Vec3(m * Vec4(corner, 1.f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace platform
