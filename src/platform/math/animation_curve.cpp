#include "platform/math/animation_curve.h"

#include <cmath>

#include "platform/content/load_context.h"

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.f, 0.f, true}, {t1, v1, 0.f, 0.f, true}});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.f;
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
  const float m0 = (a.linear ? (b.value - a.value) / dt : a.outTangent) * dt;
  const float m1 = (b.linear ? (b.value - a.value) / dt : b.inTangent) * dt;
  const float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * m1;
}

AnimationCurve AnimationCurve::Read(const nlohmann::json& data, LoadContext& ctx, const std::string& field) {
  if (!data.is_object() || !data.contains(field) || data.at(field).is_null()) return {};
  const auto& list = data.at(field);
  if (!list.is_array()) ctx.Fail(field, "expected a list of keys [time, value(, in, out)]");
  std::vector<Key> keys;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& k = list[i];
    const std::string where = field + "[" + std::to_string(i) + "]";
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      ctx.Fail(where, "expected [time, value] or [time, value, in, out]");
    for (const auto& x : k)
      if (!x.is_number()) ctx.Fail(where, "expected numbers");
    Key key;
    key.time = k[0].get<float>();
    key.value = k[1].get<float>();
    if (k.size() == 4) {
      key.inTangent = k[2].get<float>();
      key.outTangent = k[3].get<float>();
      key.linear = false;
    }
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) ctx.Fail(where, "not a finite number");
    if (!keys.empty() && key.time <= keys.back().time) ctx.Fail(where, "keys must be in increasing time");
    keys.push_back(key);
  }
  return AnimationCurve(std::move(keys));
}

}  // namespace platform
