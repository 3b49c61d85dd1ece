/*
 * Finds the two keys around a time and blends their values, in a straight line or by a cubic. Keys
 * are not sorted here and must come in ascending time.
 */
#include "platform/math/animation_curve.h"

#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.f, 0.f, true}, {t1, v1, 0.f, 0.f, true}});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.f;
  // NaN passes both range tests below, and a curve with one key would then read past its end.
  if (std::isnan(t)) return keys_.front().value;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  size_t i = 1;
  while (i < keys_.size() && keys_[i].time < t) ++i;
  const Key& a = keys_[i - 1];
  const Key& b = keys_[i];
  const float dt = b.time - a.time;
  if (dt <= 0.f) return b.value;
  const float s = (t - a.time) / dt;
  if (a.linear && b.linear) return a.value + (b.value - a.value) * s;
  // Tangents are per unit of time but s runs from 0 to 1, hence the factor dt. A linear key beside
  // one with tangents uses the straight slope between them.
  const float m0 = (a.linear ? (b.value - a.value) / dt : a.outTangent) * dt;
  const float m1 = (b.linear ? (b.value - a.value) / dt : b.inTangent) * dt;
  const float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * m1;
}

}  // namespace platform
