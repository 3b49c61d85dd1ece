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
  return TransformBounds(mesh->ComputeBounds(), node()->localToWorld());
}

}  // namespace platform
