#pragma once
// Animators of a blind's slats: the shutter stacks the slats of a fill row into a package and
// tilts them through a blend shape (start and target positions along the fill's axis); the blend-shape
// animator drives one mesh's first shape.
#include <string>

#include "platform/math/animation_curve.h"
#include "platform/math/math.h"
#include "product/procedural_animator.h"

namespace platform {
class SkinnedMeshRenderer;
}

namespace parvel {

class RepeatAxeFillBehaviour;

class ShutterAnimator : public platform::ComponentOf<ShutterAnimator, ProceduralAnimator> {
 public:
  RepeatAxeFillBehaviour* _repeatAxeBehaviour = nullptr;
  float slideDistance = 0.f;
  platform::AnimationCurve BlendShapeCurve = platform::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  std::string _title;
  platform::Vec3 _defaultPosition{0.f};

  const std::string& title() const { return _title; }
  void ManualStart() override;
  void Animate(float value) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
  // How far the lowered slats turn shut: 1 closed (as they come down), 0 open; a slat tilt
  // movement sets it and the slats take it at once.
  void SetTilt(float closed);
  float tilt() const { return tilt_; }

 private:
  float tilt_ = 1.f;
  float lowered_ = 1.f;
  bool started_ = false;
};

// The second movement of a blind: turns the lowered slats from open (0) through 45 degrees to
// closed (1), through the shutter that stacks them.
class SlatTiltAnimator : public platform::ComponentOf<SlatTiltAnimator, ProceduralAnimator> {
 public:
  ShutterAnimator* _shutter = nullptr;

  void Animate(float value) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

class BlendShapeAnimator : public platform::ComponentOf<BlendShapeAnimator, ProceduralAnimator> {
 public:
  platform::SkinnedMeshRenderer* _skinnedMeshRenderer = nullptr;

  void ManualStart() override;
  void Animate(float value) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
};

}  // namespace parvel
