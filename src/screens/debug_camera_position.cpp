/*
 * Loads the marker's one node reference through the list in its Fields template.
 */
#include "screens/debug_camera_position.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"

namespace parvel {

void DebugCameraPosition::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

}  // namespace parvel
