#pragma once
// Axis behaviours that keep parts in place while the product's size changes.
#include "product/axe_behaviour.h"

namespace parvel {

// Keeps a part at a fixed distance from one face of the root's box. A part snapped to the centre
// keeps its start position: it does not drift on repeated updates.
class SnapAxeBehaviour : public platform::ComponentOf<SnapAxeBehaviour, AxeBehaviour> {
 public:
  enum class SnapSide : int32_t { Min = 0, Max = 1, Center = 2 };
  enum class SnapTo : int32_t { Nearest = 0, Farest = 1, center = 2 };

  SnapTo _snapTo = SnapTo::Nearest;
  SnapSide _snapSide = SnapSide::Min;
  float _centerDistance = 0.f;
  float _startPosition = 0.f;  // for the centre side

  void ManualStart(platform::Node* root) override;
  void ManualUpdate() override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

// Keeps a bone at its start position times the root's (or its own) scale, or undoes the root's scale.
class SnapEdgeBoneBehaviour : public platform::ComponentOf<SnapEdgeBoneBehaviour, AxeBehaviour> {
 public:
  enum class SnapSide : int32_t { Min = 0, Max = 1, Center = 2 };
  enum class SnapTo : int32_t { Nearest = 0, Farest = 1, center = 2 };

  bool perserveScale = false;
  bool perservePosition = false;
  bool axeOverrideAxe = false;
  Axe overrideToAxe = Axe::X;
  platform::Vec3 originalPosition{0.f};

  void ManualStart(platform::Node* root) override;
  void ManualUpdate() override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

// Follows a target node along the axis, in the frame of its own parent.
class SnapToPointBehaviour : public platform::ComponentOf<SnapToPointBehaviour, AxeBehaviour> {
 public:
  platform::Node* _snapTo = nullptr;
  bool _invert = false;

  void ManualUpdate() override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

// Moves two arms halfway (along the node's own x) to a target node.
class StretchArmsToPointBehaviour : public platform::ComponentOf<StretchArmsToPointBehaviour, AxeBehaviour> {
 public:
  platform::Node* _snapTo = nullptr;
  platform::Node* _arm1 = nullptr;
  platform::Node* _arm2 = nullptr;

  void ManualStart(platform::Node* root) override;
  void ManualUpdate() override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

}  // namespace parvel
