/*
 * Dresses one material slot of a renderer in the material and occlusion texture of a colour
 * scheme. Both Apply methods ignore calls meant for another set, so a caller can offer a scheme to
 * every part of a product. The material has to go in before the occlusion texture, because
 * ApplyMaterial replaces the whole slot.
 */
#include "product/color_applicant.h"

#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/render/renderers.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/color_identifier.h"

namespace parvel {

void ColorApplicant::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  _identifier = ctx.AssetRef<ColorIdentifier>(data, "_identifier");
  _setIndex = ctx.Optional<int32_t>(data, "_setIndex", _setIndex);
  if (_setIndex < 0) ctx.Fail("_setIndex", "must not be negative");
  targetMaterialIndex = ctx.Optional<int32_t>(data, "targetMaterialIndex", targetMaterialIndex);
  ignoreAO = ctx.Optional<bool>(data, "ignoreAO", ignoreAO);
  const std::string field = ctx.FieldPath("targetMaterialIndex");
  const std::string file = ctx.file();
  // The field path and file name are captured by value, so an error raised in the deferred step
  // still names this component's place in the content.
  ctx.Defer([this, field, file](platform::Node&) {
    auto* r = node()->GetComponent<platform::Renderer>();
    if (!r) throw platform::ContentError(file, field, "the node has no renderer");
    if (targetMaterialIndex < 0 || static_cast<size_t>(targetMaterialIndex) >= r->materials.size())
      throw platform::ContentError(file, field,
                                   "index " + std::to_string(targetMaterialIndex) + " is outside the " +
                                       std::to_string(r->materials.size()) + " materials of the renderer");
  });
}

void ColorApplicant::Remap(platform::Remapper& map) {
  map(_renderer);
}

platform::Renderer& ColorApplicant::renderer() {
  if (!_renderer) _renderer = GetComponent<platform::Renderer>();
  if (!_renderer) throw std::runtime_error("colour part " + name() + " has no renderer");
  // Checked again on every use, since both the index and the renderer's material list are public
  // and may have changed after loading.
  if (targetMaterialIndex < 0 || static_cast<size_t>(targetMaterialIndex) >= _renderer->materials.size())
    throw std::out_of_range("colour part " + name() + ": material index " +
                            std::to_string(targetMaterialIndex) + " outside its renderer's materials");
  return *_renderer;
}

void ColorApplicant::ApplyMaterial(const std::shared_ptr<platform::Material>& material, int setIdx) {
  if (setIdx != _setIndex) return;
  platform::Renderer& r = renderer();
  // A changed copy of the list is assigned back whole; the other slots keep their materials.
  auto materials = r.materials;
  materials[static_cast<size_t>(targetMaterialIndex)] = material;
  r.materials = std::move(materials);
}

void ColorApplicant::ApplyAO(const std::shared_ptr<platform::Texture>& aoTexture, int setIdx) {
  if (setIdx != _setIndex || ignoreAO) return;
  if (!_renderer) _renderer = GetComponent<platform::Renderer>();
  // A part without a renderer or materials is passed over here, whereas ApplyMaterial throws for
  // it.
  if (!_renderer || _renderer->materials.empty()) return;
  platform::Renderer& r = renderer();
  platform::Material& own = r.InstanceMaterial(static_cast<size_t>(targetMaterialIndex));
  // A material that has no occlusion slot yet is left without one.
  if (own.textures().count("_OcclusionMap")) own.SetTexture("_OcclusionMap", aoTexture);
}

}  // namespace parvel
