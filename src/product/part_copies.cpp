/*
 * Instantiates part templates below a live parent and measures renderers by the bounds of their
 * mesh.
 */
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
  // A null parent and a parent outside any world both end here.
  if (!w) throw std::logic_error("part " + templ.name() + " can only be copied in a live scene");
  return w->Instantiate(templ, parent);
}

namespace {
// The pointer is borrowed from the renderer and must not outlive its mesh. Renderers of other
// kinds give null, which both bounds functions turn into empty bounds.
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
  // Only the node's transform is applied to the mesh bounds; for a skinned mesh, bone poses are
  // not consulted here.
  return platform::TransformBounds(mesh->ComputeBounds(), r.node()->localToWorld());
}

}  // namespace parvel
