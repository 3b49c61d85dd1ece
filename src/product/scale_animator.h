#pragma once
// Animators that stretch a part between one fixed face of the product's box and the free length
// of that box: by the node's scale, or by the box size of a repeated row.
#include "product/procedural_animator.h"

namespace parvel {

class RepeatAxeBehaviour;

class ScaleAnimator : public platform::ComponentOf<ScaleAnimator, ProceduralAnimator> {
 public:
  enum class SnapTo : int32_t { Min = 0, Max = 1 };
  SnapTo _snapTo = SnapTo::Max;
  BoxVolume* _boxCollider = nullptr;
  BoxVolume* _parentBoxCollider = nullptr;
  float _snapedMinDistance = 0.f;
  float _snapedMaxDistance = 0.f;
  float _originalBoxColliderSizeSize = 0.f;

  void ManualStart() override;
  void Animate(float value) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

class RepeaterAnimator : public platform::ComponentOf<RepeaterAnimator, ProceduralAnimator> {
 public:
  enum class SnapTo : int32_t { Min = 0, Max = 1 };
  SnapTo _snapTo = SnapTo::Max;
  BoxVolume* _boxCollider = nullptr;
  BoxVolume* _parentBoxCollider = nullptr;
  RepeatAxeBehaviour* _repeater = nullptr;
  float _snapedMinDistance = 0.f;
  float _snapedMaxDistance = 0.f;

  void ManualStart() override;
  void Animate(float value) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

}  // namespace parvel
