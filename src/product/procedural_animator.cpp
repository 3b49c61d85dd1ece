/*
 * Loads the axis, range and identifier that the part animators share, and measures the part
 * against its root parent. The root's box and scale are looked up anew on each call, so results
 * follow the product as it is resized. Animate and ManualStart do nothing here; derived animators
 * override what they need.
 */
#include "product/procedural_animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/animation_identifier.h"
#include "product/axis.h"
#include "product/box_volume.h"

namespace parvel {

void AnimationIdentifier::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  _title = ctx.Required<std::string>(data, "_title");
}

void ProceduralAnimator::Animate(float) {}
void ProceduralAnimator::ManualStart() {}

void ProceduralAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  _axe = static_cast<Axe>(ReadAxis(data, ctx, "_axe", 0));
  _minValue = ctx.Optional<float>(data, "_minValue", _minValue);
  _maxValue = ctx.Optional<float>(data, "_maxValue", _maxValue);
  if (!std::isfinite(_minValue)) ctx.Fail("_minValue", "not a finite number");
  if (!std::isfinite(_maxValue)) ctx.Fail("_maxValue", "not a finite number");
  _identifier = ctx.AssetRef<AnimationIdentifier>(data, "_identifier");
  // Read only when authored: the fallback 0 would mean X, while an untouched -1 means that no
  // slope is kept.
  if (data.contains("_slopeAxe")) _slopeAxe = ReadAxis(data, ctx, "_slopeAxe", 0);
  _slopeFixedLength = ctx.Optional<float>(data, "_slopeFixedLength", _slopeFixedLength);
  // The negated form makes NaN fail as well, and the upper limit keeps infinity out.
  if (!(_slopeFixedLength >= 0.f && _slopeFixedLength < 1e6f))
    ctx.Fail("_slopeFixedLength", "must be 0 or more");
}

void ProceduralAnimator::Remap(platform::Remapper& map) {
  map(boxColliderOverride);
}

float ProceduralAnimator::Clamp01(float v) {
  // NaN is tested first because std::clamp would hand it straight back.
  return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

platform::Node& ProceduralAnimator::RootParent() const {
  platform::Node* p = RootParentOf(*node());
  if (!p) throw std::runtime_error("animator " + name() + " has no parent");
  return *p;
}

BoxVolume& ProceduralAnimator::RootParentBox() const {
  platform::Node& p = RootParent();
  auto* box = p.GetComponent<BoxVolume>();
  if (!box) throw std::runtime_error("animator " + name() + ": " + p.name() + " has no box volume");
  return *box;
}

BoxVolume& ProceduralAnimator::OwnBox() const {
  auto* box = GetComponent<BoxVolume>();
  if (!box) throw std::runtime_error("animator " + name() + " has no box volume");
  return *box;
}

float ProceduralAnimator::RootParentScale() const {
  return AxisOf(RootParent().localScale(), axis());
}

// Divides the stretch of the sloping part by the root's height scale, which will act on the drop
// anyway. With a box of 2, a fixed length of 0.5, and scales of 1.75 along the slope and 1.25 in
// height, the sloping part grows from 1.5 to 3, a factor of 2, and the result is 1.6.
float ProceduralAnimator::SlopeScale() const {
  if (!keepsSlope()) return 1.f;
  const platform::Vec3 s = RootParent().localScale();
  const float box = AxisOf(RootParentBox().size, _slopeAxe);
  const float stretching = box - _slopeFixedLength;
  // Avoids dividing by zero, and leaves the drop unscaled when the fixed length takes up the whole
  // box.
  if (s.y == 0.f || stretching <= 0.f) return 1.f;
  return (box * AxisOf(s, _slopeAxe) - _slopeFixedLength) / stretching / s.y;
}

float ProceduralAnimator::ParentSize() const {
  return AxisOf(RootParentBox().size, axis()) * RootParentScale();
}

void ProceduralAnimator::MeasureGaps(float& maxGap, float& minGap) const {
  const float sp = AxisOf(RootParentBox().size, axis());
  const float so = AxisOf(OwnBox().size, axis());
  // From the centre of the root's box (the root's origin when the box is centred on it).
  platform::Node& root = RootParent();
  const float p = AxisOf(node()->position() - root.TransformPoint(RootParentBox().center), axis());
  // With sizes 4 and 1 and the part 0.5 towards the max face, the gaps are 1 and 2. Box sizes are
  // taken unscaled while p is a world-space offset, so the figures hold for an unturned product at
  // scale 1.
  maxGap = sp * 0.5f - so * 0.5f - p;
  minGap = sp * 0.5f - so * 0.5f + p;
}

void ProceduralAnimator::RequireBoxes(platform::LoadContext& ctx, bool ownBox) {
  const std::string field = ctx.FieldPath("type");
  const std::string file = ctx.file();
  // Stricter than RootParent: a real grandparent with a box is required here, with no falling back
  // to the parent.
  ctx.Defer([this, field, file, ownBox](platform::Node&) {
    platform::Node* gp = node()->parent() ? node()->parent()->parent() : nullptr;
    if (!gp || !gp->GetComponent<BoxVolume>())
      throw platform::ContentError(file, field, "the animator needs a grandparent node with a box volume");
    if (ownBox && !GetComponent<BoxVolume>())
      throw platform::ContentError(file, field, "the node has no box volume");
  });
}

}  // namespace parvel
