#include "platform/render/renderers.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/content/load_context.h"
#include "platform/content/material_asset.h"
#include "platform/render/primitives.h"
#include "platform/scene/node.h"

namespace platform {

void MeshRenderer::Load(const nlohmann::json& j, LoadContext& ctx) {
  const std::string kind = ctx.Optional<std::string>(j, "mesh", "");
  if (kind == "box")
    mesh = MakeBoxMesh();
  else if (kind == "plane")
    mesh = MakePlaneMesh();
  else if (kind == "quad")
    mesh = MakeQuadMesh();
  else if (!kind.empty())
    ctx.Fail("mesh", fmt::format("a primitive: box, plane or quad, not '{}'", kind));
  materials.clear();
  for (const MaterialAsset* m : ctx.AssetList<MaterialAsset>(j, "materials", false))
    materials.push_back(m->material());
  shadowCasting = ctx.Optional<bool>(j, "castShadows", true) ? ShadowCasting::On : ShadowCasting::Off;
}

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
