#include "product/part_copies.h"

#include <stdexcept>

#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace parvel {

using platform::Vec3;
using platform::Vec4;

platform::Node* CopyPart(const platform::Node& templ, platform::Node* parent) {
  platform::World* w = parent ? parent->world() : nullptr;
  if (!w) throw std::logic_error("part " + templ.name() + " can only be copied in a live scene");
  return w->Instantiate(templ, parent);
}

namespace {
const platform::Mesh* MeshOf(const platform::Renderer& r) {
  if (auto* m = dynamic_cast<const platform::MeshRenderer*>(&r)) return m->mesh.get();
  if (auto* s = dynamic_cast<const platform::SkinnedMeshRenderer*>(&r)) return s->mesh.get();
  return nullptr;
}
}  // namespace

platform::Bounds RendererLocalBounds(const platform::Renderer& r) {
  const platform::Mesh* mesh = MeshOf(r);
  return mesh ? mesh->ComputeBounds() : platform::Bounds{};
}

platform::Bounds RendererWorldBounds(const platform::Renderer& r) {
  const platform::Mesh* mesh = MeshOf(r);
  if (!mesh || !r.node()) return {};
  const platform::Bounds local = mesh->ComputeBounds();
  const platform::Mat4 m = r.node()->localToWorld();
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 c =
        local.center + local.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    const Vec3 wp = Vec3(m * Vec4(c, 1.f));
    lo = glm::min(lo, wp);
    hi = glm::max(hi, wp);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace parvel
