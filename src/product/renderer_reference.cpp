/*
 * Finds the skinned mesh a node refers to, through an explicit reference or on the node itself,
 * and reads the inert settings of BatchMaterialCreator.
 */
#include "product/renderer_reference.h"

#include "platform/content/load_context.h"
#include "platform/render/renderers.h"
#include "platform/scene/remapper.h"

namespace parvel {

void RendererReference::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  if (data.contains("renderer")) {
    ctx.ComponentRef(data, "renderer", renderer);
    return;
  }
  // The node's own mesh is looked up in the deferred step, as its components may not all be loaded
  // yet; field and file are copied so that the error can still name its place.
  const std::string field = ctx.FieldPath("renderer");
  const std::string file = ctx.file();
  ctx.Defer([this, field, file](platform::Node&) {
    renderer = GetComponent<platform::SkinnedMeshRenderer>();
    if (!renderer) throw platform::ContentError(file, field, "the node has no skinned mesh");
  });
}

void RendererReference::Remap(platform::Remapper& map) {
  map(renderer);
}

void BatchMaterialCreator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  MyTextArea = ctx.Optional<std::string>(data, "MyTextArea", "");
  folderMaterial = ctx.Optional<std::string>(data, "folderMaterial", "");
  folderSO = ctx.Optional<std::string>(data, "folderSO", "");
  shader = ctx.Optional<std::string>(data, "shader", "");
}

}  // namespace parvel
