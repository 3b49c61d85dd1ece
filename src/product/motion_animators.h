#pragma once
// Animators that move or turn a part along or about their axis.
#include "platform/math/animation_curve.h"
#include "product/procedural_animator.h"

namespace parvel {

// Runs the part from minValue to maxValue; when the product's box grows each end keeps its
// distance to the nearer face.
class TranslationAnimator : public platform::ComponentOf<TranslationAnimator, ProceduralAnimator> {
 public:
  bool _reverse = false;
  BoxVolume* _parentBoxCollider = nullptr;
  float _snapedMinValue = 0.f;
  float _snapedMaxValue = 0.f;

  void ManualStart() override;
  void Animate(float value) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

// Moves the part between the range ends through a curve.
class SimpleTranslationAnimator
    : public platform::ComponentOf<SimpleTranslationAnimator, ProceduralAnimator> {
 public:
  bool _reverse = false;
  platform::AnimationCurve _animationCurve = platform::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

  void ManualStart() override;
  void Animate(float value) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

 private:
  float rest_ = 0.f;  // the authored position along the axis: a kept slope scales the way from it
};

// Turns the part about its axis, in degrees.
class RotationAnimator : public platform::ComponentOf<RotationAnimator, ProceduralAnimator> {
 public:
  bool _invertValue = false;

  void Animate(float value) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

// On the frame after a value change, follows another part of the same movement along the axis.
class SnapTranslationAnimator : public platform::ComponentOf<SnapTranslationAnimator, ProceduralAnimator> {
 public:
  platform::Node* snapTo = nullptr;
  float offsetCorrection = 0.f;
  bool dirtyFlag = false;

  void Animate(float value) override;
  void Update() override;
  // The per-frame step, also callable directly.
  void Follow();
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

}  // namespace parvel
