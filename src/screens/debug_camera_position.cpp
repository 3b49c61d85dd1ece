#include "screens/debug_camera_position.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"

namespace parvel {

void DebugCameraPosition::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.NodeRef(j, "debugTransform", debugTransform);
}

void DebugCameraPosition::Remap(platform::Remapper& r) {
  r(debugTransform);
}

}  // namespace parvel
