/*
 * Fills the shadow component's fields from JSON through the shared field loader.
 */
#include "ar/shadow_renderer.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"

namespace parvel {

void ShadowRenderer::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

}  // namespace parvel
