#pragma once
// Stretches its node along the axis so that its margins to the root's box stay constant.
#include "product/axe_behaviour.h"

namespace parvel {

class ScaleAxeBehaviour : public platform::ComponentOf<ScaleAxeBehaviour, AxeBehaviour> {
 public:
  float _minSideDistance = 0.f;
  float _maxSideDistance = 0.f;
  float _originalBoxColliderSizeSize = 0.f;
  float _originalLocalPosition = 0.f;
  float _originalBoxColliderCenter = 0.f;
  bool ignoreLocalScale = false;

  void ManualStart(platform::Node* root) override;
  void ManualUpdate() override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

// Scales its node like the root and moves it with the root's scale.
class ScaleAxeSimpleBehaviour : public platform::ComponentOf<ScaleAxeSimpleBehaviour, AxeBehaviour> {
 public:
  platform::Vec3 originalPosition{0.f};

  void ManualStart(platform::Node* root) override;
  void ManualUpdate() override;
};

}  // namespace parvel
