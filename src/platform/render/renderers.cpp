/*
 * Fills renderer components from JSON and keeps them in the host's list of renderers. Each derived
 * Load runs the base Load first for materials and shadow flags, then reads its own fields; an
 * absent field mostly keeps the value the component has, and bad input is reported through the
 * load context under the field's name. Every kind enlists under the base type, so one list gives
 * the render system all of them.
 */
#include "platform/render/renderers.h"

#include <stdexcept>

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/render/material_asset.h"
#include "platform/render/primitives.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"

namespace platform {

// Makes the slot's material exclusive before handing it out for changes. An empty slot gets a new
// material, and one with other owners is copied into the slot; later calls return that same copy
// while nobody else holds it. A slot beyond the list throws.
Material& Renderer::InstanceMaterial(size_t slot) {
  if (slot >= materials.size())
    throw std::out_of_range("renderer " + name() + ": no material slot " + std::to_string(slot));
  auto& m = materials[slot];
  if (!m) m = std::make_shared<Material>();
  if (m.use_count() > 1) m = std::make_shared<Material>(*m);
  return *m;
}

void Renderer::Enlist(SceneHost& host) {
  host.List<Renderer>().Add(this);
}
void Renderer::Delist(SceneHost& host) {
  host.List<Renderer>().Remove(this);
}

void Renderer::Load(const nlohmann::json& j, LoadContext& ctx) {
  if (j.contains("materials")) {
    const auto& list = j["materials"];
    if (!list.is_array()) ctx.Fail("materials", "expected a list of material ids or materials");
    // Cleared only when the key is present, so data without "materials" keeps the current list,
    // while an empty list removes them all.
    materials.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string field = "materials[" + std::to_string(i) + "]";
      if (list[i].is_string()) {
        // The id is wrapped in a small object keyed by the slot, such as "materials[2]", so that
        // the lookup takes it as a named field.
        const auto* asset = ctx.AssetRef<MaterialAsset>(nlohmann::json{{field, list[i]}}, field);
        materials.push_back(asset->material());
      } else if (list[i].is_object()) {
        auto m = std::make_shared<Material>();
        const std::string where = ctx.where();
        // Problems inside the inline material are reported under its slot; the old location is put
        // back afterwards for the fields that follow.
        ctx.SetWhere(ctx.FieldPath(field));
        ReadMaterial(list[i], ctx, *m);
        ctx.SetWhere(where);
        m->name = node() ? node()->name() : std::string();
        materials.push_back(std::move(m));
      } else {
        ctx.Fail(field, "expected a material id or a material");
      }
    }
  }
  shadowCasting = ctx.Optional<bool>(j, "castShadows", shadowCasting == ShadowCasting::On)
                      ? ShadowCasting::On
                      : ShadowCasting::Off;
  receiveShadows = ctx.Optional<bool>(j, "receiveShadows", receiveShadows);
}

void MeshRenderer::Load(const nlohmann::json& j, LoadContext& ctx) {
  Renderer::Load(j, ctx);
  // A missing or null mesh leaves the present one in place.
  if (!j.contains("mesh") || j["mesh"].is_null()) return;
  // A name is the unit primitive that the node's scale sizes; an object says its own size.
  mesh = MakePrimitiveMesh(j["mesh"].is_string() ? nlohmann::json{{"primitive", j["mesh"]}} : j["mesh"], ctx);
}

// Computes the mesh bounds anew on each call; without a mesh or node the result is a default
// Bounds.
Bounds MeshRenderer::WorldBounds() const {
  if (!mesh || !node()) return {};
  return TransformBounds(mesh->ComputeBounds(), node()->localToWorld());
}

void LineRenderer::Load(const nlohmann::json& j, LoadContext& ctx) {
  Renderer::Load(j, ctx);
  if (j.contains("positions")) {
    const auto points = ctx.Required<std::vector<std::vector<float>>>(j, "positions");
    positions.clear();
    for (const auto& p : points) {
      if (p.size() != 3) ctx.Fail("positions", "each position is [x, y, z]");
      positions.emplace_back(p[0], p[1], p[2]);
    }
  }
  useWorldSpace = ctx.Optional<bool>(j, "useWorldSpace", useWorldSpace);
  // "width" serves as the default for both ends, and the current start width stands in when it is
  // absent. A width of 0.02 with an endWidth of 0 tapers from 0.02 to a point.
  const float width = ctx.Optional<float>(j, "width", startWidth);
  startWidth = ctx.Optional<float>(j, "startWidth", width);
  endWidth = ctx.Optional<float>(j, "endWidth", width);
  // Written as a negated comparison so that NaN is refused too.
  if (!(startWidth >= 0.f) || !(endWidth >= 0.f)) ctx.Fail("width", "must not be negative");
  // The same scheme as for the width: "color" sets both ends unless one is named.
  const Vec4 color = ctx.OptionalColor(j, "color", startColor);
  startColor = ctx.OptionalColor(j, "startColor", color);
  endColor = ctx.OptionalColor(j, "endColor", color);
}

void TextMesh::Load(const nlohmann::json& j, LoadContext& ctx) {
  Renderer::Load(j, ctx);
  text = ctx.OptionalText(j, "text", text);
  characterSize = ctx.Optional<float>(j, "characterSize", characterSize);
  // The negation also refuses NaN.
  if (!(characterSize > 0.f)) ctx.Fail("characterSize", "must be greater than 0");
  fontSize = ctx.Optional<int>(j, "fontSize", fontSize);
  if (fontSize < 4 || fontSize > 256) ctx.Fail("fontSize", "must lie in 4 to 256");
  color = ctx.OptionalColor(j, "color", color);
  backing = ctx.OptionalColor(j, "backing", backing);
}

}  // namespace platform
