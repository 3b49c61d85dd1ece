#pragma once
// Fills its box along the axis with a whole number of element copies, each stretched so that
// together they fill it exactly; copies are rebuilt only when their count changes.
#include <vector>

#include "product/axe_behaviour.h"

namespace parvel {

class RepeatAxeFillBehaviour : public platform::ComponentOf<RepeatAxeFillBehaviour, AxeBehaviour> {
 public:
  platform::Node* _elementMeshRenderer = nullptr;  // the element template (a child of this node)
  float _rendererSize = 1.f;                       // one element's length at scale 1, metres
  int32_t _lastCount = 0;
  float _pivotAdjust = 0.f;
  bool _perserveScaleZ = false;
  bool _perserveParentScale = false;
  std::vector<platform::Node*> elements;
  std::vector<platform::Vec3> elementDefaultPositions;

  void ManualStart(platform::Node* root) override;
  void ManualUpdate() override;

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

}  // namespace parvel
