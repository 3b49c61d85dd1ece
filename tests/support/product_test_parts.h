#pragma once
// Pieces the product tests share: an animator that remembers where it was driven, and frames of
// fingers on the touch screen.
#include <cstddef>
#include <vector>

#include "platform/input/touch_input.h"
#include "platform/math/math.h"
#include "platform/runtime/world.h"
#include "product/procedural_animator.h"

namespace parvel::testing {

// Remembers the last value it was driven to.
struct RecordingAnimator : platform::ComponentOf<RecordingAnimator, ProceduralAnimator> {
  float last = -1.f;
  void ManualStart() override {}
  void Animate(float value) override { last = value; }
};

// One frame with these fingers down (ids in order); fingers down before and left out are lifted.
class Fingers {
 public:
  Fingers(platform::TouchInput& touches, platform::World& world) : touches_(touches), world_(world) {}
  void Frame(const std::vector<platform::Vec2>& fingers) {
    for (size_t i = 0; i < fingers.size(); ++i) touches_.Press(static_cast<int>(i), fingers[i]);
    for (size_t i = fingers.size(); i < down_; ++i) touches_.Release(static_cast<int>(i));
    down_ = fingers.size();
    world_.Step();
  }

 private:
  platform::TouchInput& touches_;
  platform::World& world_;
  size_t down_ = 0;
};

}  // namespace parvel::testing
