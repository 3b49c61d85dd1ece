#pragma once
// A curve of keys (time, value, optional in and out tangents), evaluated by cubic Hermite
// segments; keys without tangents get linear segments. Outside the keys the end values hold.
#include <vector>

namespace platform {

class AnimationCurve {
 public:
  struct Key {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
    bool linear = true;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace platform
