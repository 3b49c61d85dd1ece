/*
 * Keeps a texture's tiling proportional to the node's scale, so that the pattern need not stretch
 * with the part; each Update recomputes it through Apply and Tiling.
 */
#include "product/scale_tile_material_util.h"

#include "platform/content/load_context.h"
#include "platform/render/renderers.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"

namespace parvel {

void ScaleTileMaterialUtil::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  _baseScale = ctx.OptionalVec2(data, "_baseScale", _baseScale);
  _useLocalScale = ctx.Optional<bool>(data, "_useLocalScale", _useLocalScale);
  const std::string field = ctx.FieldPath("type");
  const std::string file = ctx.file();
  ctx.Defer([this, field, file](platform::Node&) {
    auto* r = node()->GetComponent<platform::Renderer>();
    if (!r || r->materials.empty())
      throw platform::ContentError(file, field, "the node has no renderer with a material");
  });
}

void ScaleTileMaterialUtil::Remap(platform::Remapper& map) {
  map(_meshRenderer);
}

void ScaleTileMaterialUtil::Awake() {
  _meshRenderer = GetComponent<platform::Renderer>();
}

platform::Vec2 ScaleTileMaterialUtil::Tiling() const {
  // The axes differ between the modes: local scale uses z and y, world scale x and z. A base of
  // (2, 3) at local scale (1, 4, 0.5) gives (1, 12).
  if (_useLocalScale) {
    const platform::Vec3 s = node()->localScale();
    return {_baseScale.x * s.z, _baseScale.y * s.y};
  }
  const platform::Vec3 s = node()->lossyScale();
  return {_baseScale.x * s.x, _baseScale.y * s.z};
}

void ScaleTileMaterialUtil::Apply() {
  // Covers a call before Awake. A node without a renderer or material is passed over silently
  // here; the deferred check in Load is what reports it.
  if (!_meshRenderer) _meshRenderer = GetComponent<platform::Renderer>();
  if (!_meshRenderer || _meshRenderer->materials.empty()) return;
  _meshRenderer->InstanceMaterial(0).mainTextureScale = Tiling();
}

void ScaleTileMaterialUtil::Update() {
  Apply();
}

}  // namespace parvel
