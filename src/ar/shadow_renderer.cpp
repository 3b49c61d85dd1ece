#include "ar/shadow_renderer.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"

namespace parvel {

void ShadowRenderer::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.NodeRef(j, "_wall", _wall);
}

void ShadowRenderer::Remap(platform::Remapper& r) {
  r(_wall);
}

}  // namespace parvel
