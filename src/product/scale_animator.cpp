/*
 * Turns an animation value into a length and holds one face of the part in place while the other
 * moves. Both animators measure their gaps to the root's box in ManualStart, and Animate throws if
 * that has not run. ScaleAnimator then changes the node's scale, whereas RepeaterAnimator changes
 * the box size and has the RepeatAxeBehaviour on its node rebuild the row. The length follows the
 * current parent size, so a resized product is picked up at the next Animate.
 */
#include "product/scale_animator.h"

#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/axis.h"
#include "product/box_volume.h"
#include "product/repeat_axe_behaviour.h"

namespace parvel {

namespace {
// A template because each animator has its own SnapTo enum. A missing key keeps the fallback.
template <typename E>
E ReadSnapTo(const nlohmann::json& data, platform::LoadContext& ctx, E fallback) {
  if (!data.contains("_snapTo")) return fallback;
  const auto& v = data["_snapTo"];
  if (v == "Min" || v == 0) return E::Min;
  if (v == "Max" || v == 1) return E::Max;
  ctx.Fail("_snapTo", "expected Min or Max");
}
}  // namespace

void ScaleAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ProceduralAnimator::Load(data, ctx);
  _snapTo = ReadSnapTo(data, ctx, _snapTo);
  RequireBoxes(ctx, true);
}

void ScaleAnimator::Remap(platform::Remapper& map) {
  ProceduralAnimator::Remap(map);
  map(_boxCollider);
  map(_parentBoxCollider);
}

void ScaleAnimator::ManualStart() {
  _boxCollider = &OwnBox();
  _parentBoxCollider = &RootParentBox();
  // The length at the scale of this moment; Animate divides by it, hence the test for zero.
  _originalBoxColliderSizeSize = AxisOf(_boxCollider->size, axis()) * AxisOf(node()->lossyScale(), axis());
  if (!(_originalBoxColliderSizeSize > 0.f))
    throw std::runtime_error("animator " + name() + " has no length");
  MeasureGaps(_snapedMaxDistance, _snapedMinDistance);
}

void ScaleAnimator::Animate(float value) {
  if (!_boxCollider) throw std::logic_error("animator " + name() + " animated before ManualStart");
  const float v = Clamp01(value);
  const int a = axis();
  const float length = Lerp01(_minValue, ParentSize() - _snapedMinDistance - _snapedMaxDistance, v);
  const float rs = RootParentScale();
  node()->SetLocalScale(WithAxis(node()->localScale(), a, length / _originalBoxColliderSizeSize / rs));
  const bool max = _snapTo == SnapTo::Max;
  const float gap = max ? _snapedMaxDistance : _snapedMinDistance;
  const float sign = max ? 1.f : -1.f;
  // Measured after the new scale is set, since the position depends on the resulting length. For a
  // centred box, parent size 3, gap 0.1 at Max and rs 1, a length of 1.5 gives position 0.65 and a
  // length of 2.5 gives 0.15; the upper face lies at 1.4 both times.
  const float o = AxisOf(_boxCollider->size, a) * AxisOf(node()->lossyScale(), a);
  const float p = ParentSize();
  node()->SetLocalPosition(WithAxis(node()->localPosition(), a, sign * ((p - o) * 0.5f - gap) / rs));
}

void RepeaterAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  ProceduralAnimator::Load(data, ctx);
  _snapTo = ReadSnapTo(data, ctx, _snapTo);
  RequireBoxes(ctx, true);
  const std::string field = ctx.FieldPath("type");
  const std::string file = ctx.file();
  ctx.Defer([this, field, file](platform::Node&) {
    if (!GetComponent<RepeatAxeBehaviour>())
      throw platform::ContentError(file, field, "the node has no repeat behaviour");
  });
}

void RepeaterAnimator::Remap(platform::Remapper& map) {
  ProceduralAnimator::Remap(map);
  map(_boxCollider);
  map(_parentBoxCollider);
  map(_repeater);
}

void RepeaterAnimator::ManualStart() {
  _boxCollider = &OwnBox();
  _parentBoxCollider = &RootParentBox();
  _repeater = GetComponent<RepeatAxeBehaviour>();
  if (!_repeater) throw std::runtime_error("animator " + name() + " has no repeat behaviour");
  MeasureGaps(_snapedMaxDistance, _snapedMinDistance);
}

void RepeaterAnimator::Animate(float value) {
  if (!_repeater) throw std::logic_error("animator " + name() + " animated before ManualStart");
  const float v = Clamp01(value);
  const int a = axis();
  const float p = ParentSize();
  const float length = Lerp01(_minValue, p - _snapedMaxDistance - _snapedMinDistance, v);
  _boxCollider->size = WithAxis(_boxCollider->size, a, length);
  const bool max = _snapTo == SnapTo::Max;
  const float gap = max ? _snapedMaxDistance : _snapedMinDistance;
  const float sign = max ? 1.f : -1.f;
  // The offset is multiplied by the node's own scale, which RepeatAxeBehaviour::ManualUpdate sets
  // to the inverse of the root's.
  node()->SetLocalPosition(WithAxis(node()->localPosition(), a,
                                    sign * ((p - length) * 0.5f - gap) * AxisOf(node()->localScale(), a)));
  // Not ManualUpdate, which would resize the box to its margins and undo the length.
  // UpdateElements needs the element size taken in the repeater's ManualStart, so that has to run
  // before.
  _repeater->UpdateElements();
}

}  // namespace parvel
