/*
 * Turns a movement value from 0 to 1 into a position or an angle along one axis of the node,
 * leaving the other two components as they are. ManualStart records what the later Animate calls
 * measure against, so it has to run first. The snapping animator differs: Animate only marks it,
 * and Update does the move.
 */
#include "product/motion_animators.h"

#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/axis.h"
#include "product/box_volume.h"

namespace parvel {

using platform::Vec3;

void TranslationAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ProceduralAnimator::Load(data, ctx);
  _reverse = ctx.Optional<bool>(data, "_reverse", _reverse);
  RequireBoxes(ctx, false);
}

void TranslationAnimator::Remap(platform::Remapper& map) {
  ProceduralAnimator::Remap(map);
  map(_parentBoxCollider);
}

void TranslationAnimator::ManualStart() {
  _parentBoxCollider = &RootParentBox();
  const float sp = AxisOf(_parentBoxCollider->size, axis());
  // These are the distances of the two ends from the faces of the unscaled box. With size 2 and a
  // range of -0.5 to 0.5, both come to 0.5.
  _snapedMinValue = _minValue + sp * 0.5f;
  _snapedMaxValue = sp * 0.5f - _maxValue;
}

void TranslationAnimator::Animate(float value) {
  if (!_parentBoxCollider) throw std::logic_error("animator " + name() + " animated before ManualStart");
  const float v = Clamp01(value);
  const int a = axis();
  const float p = ParentSize();
  // At root scale 1 the ends equal _minValue and _maxValue. In the example above, a scale of 1.5
  // makes p = 3 and the ends -1 and 1, still 0.5 from each face.
  float from = _snapedMinValue - p * 0.5f, to = p * 0.5f - _snapedMaxValue;
  if (_reverse) std::swap(from, to);
  node()->SetLocalPosition(
      WithAxis(node()->localPosition(), a, Lerp01(from, to, v) * AxisOf(node()->localScale(), a)));
}

void SimpleTranslationAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ProceduralAnimator::Load(data, ctx);
  _reverse = ctx.Optional<bool>(data, "_reverse", _reverse);
  if (data.contains("_animationCurve")) _animationCurve = ctx.Curve(data, "_animationCurve");
}

void SimpleTranslationAnimator::ManualStart() {
  // Must be read while the node still stands at its authored place, before Animate moves it.
  rest_ = AxisOf(node()->localPosition(), axis());
}

void SimpleTranslationAnimator::Animate(float value) {
  // Kept for Reanimate, which replays it after the product's scale changes.
  lastValue_ = value;
  const float v = Clamp01(value);
  const float c = _animationCurve.Evaluate(v);
  const float a = _reverse ? _maxValue : _minValue, b = _reverse ? _minValue : _maxValue;
  // Lerp01 clamps the curve's output as well, so a curve that overshoots to 1.2 stops at the range
  // end.
  float to = Lerp01(a, b, c);
  // Only the way from the rest position is scaled: rest 1, target 0.6 and a slope scale of 2 give
  // 0.2.
  if (keepsSlope()) to = rest_ + (to - rest_) * SlopeScale();
  node()->SetLocalPosition(WithAxis(node()->localPosition(), axis(), to));
}

void RotationAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ProceduralAnimator::Load(data, ctx);
  _invertValue = ctx.Optional<bool>(data, "_invertValue", _invertValue);
}

void RotationAnimator::Animate(float value) {
  const float v = Clamp01(value);
  const float angle = Lerp01(_minValue, _maxValue, _invertValue ? 1.f - v : v);
  node()->SetLocalEulerAngles(WithAxis(node()->localEulerAngles(), axis(), angle));
}

void SnapTranslationAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ProceduralAnimator::Load(data, ctx);
  offsetCorrection = ctx.Optional<float>(data, "offsetCorrection", offsetCorrection);
  ctx.NodeRef(data, "snapTo", snapTo);
}

void SnapTranslationAnimator::Remap(platform::Remapper& map) {
  ProceduralAnimator::Remap(map);
  map(snapTo);
}

void SnapTranslationAnimator::Animate(float) {
  // The target may be moved later in the same Product::Animate pass, so reading its position here
  // could give the old one.
  dirtyFlag = true;
}

void SnapTranslationAnimator::Update() {
  Follow();
}

void SnapTranslationAnimator::Follow() {
  if (!dirtyFlag) return;
  if (!snapTo) throw std::runtime_error("animator " + name() + " has no target node");
  const Vec3 world = snapTo->position();
  // SetLocalPosition works in the parent's space, so the target's world position is converted
  // first; without a parent the two spaces are the same.
  const Vec3 t = node()->parent() ? node()->parent()->InverseTransformPoint(world) : world;
  node()->SetLocalPosition(WithAxis(node()->localPosition(), axis(), AxisOf(t, axis()) + offsetCorrection));
  dirtyFlag = false;
}

}  // namespace parvel
