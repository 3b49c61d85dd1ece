#pragma once
// Marks a node of the development scene for the camera (`debugTransform`); it does nothing itself.
#include "platform/scene/component.h"

namespace parvel {

class DebugCameraPosition : public platform::ComponentOf<DebugCameraPosition> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.NodeRef("debugTransform", debugTransform);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  platform::Node* debugTransform = nullptr;
};

}  // namespace parvel
