#pragma once
// Marks a node of the development scene for the camera (`debugTransform`); it does nothing itself.
#include "platform/scene/component.h"

namespace parvel {

class DebugCameraPosition : public platform::ComponentOf<DebugCameraPosition> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;

  platform::Node* debugTransform = nullptr;
};

}  // namespace parvel
