/*
 * Repositions or rescales a node along its axis after the root's size has changed. ManualStart
 * records the starting layout where a behaviour needs one, and ManualUpdate, which insists on that
 * start, works out the new place from it. Working from recorded values or a target node, not from
 * the last result, keeps repeated updates from drifting.
 */
#include "product/snap_behaviours.h"

#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/axis.h"

namespace parvel {

using platform::Vec3;

void SnapAxeBehaviour::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  AxeBehaviour::Load(data, ctx);
  if (data.contains("_snapTo")) {
    const auto& v = data["_snapTo"];
    // Takes the name or its number; a missing field leaves the present choice.
    if (v == "Nearest" || v == 0) {
      _snapTo = SnapTo::Nearest;
    } else if (v == "Farest" || v == 1) {
      _snapTo = SnapTo::Farest;
    } else if (v == "center" || v == "Center" || v == 2) {
      _snapTo = SnapTo::center;
    } else {
      ctx.Fail("_snapTo", "expected Nearest, Farest or center");
    }
  }
}

void SnapAxeBehaviour::ManualStart(platform::Node* root) {
  AxeBehaviour::ManualStart(root);
  const float cp = boxColliderCenterInParent();
  // The side is chosen once, from the starting layout, and is not reconsidered as the size
  // changes. A part exactly at 0 goes to Min for both Nearest and Farest.
  switch (_snapTo) {
    case SnapTo::Farest:
      _snapSide = cp < 0.f ? SnapSide::Max : SnapSide::Min;
      break;
    case SnapTo::Nearest:
      _snapSide = cp > 0.f ? SnapSide::Max : SnapSide::Min;
      break;
    case SnapTo::center:
      _snapSide = SnapSide::Center;
      break;
  }
  const float wp = parentBoxColliderSizeInWorldSpace(), pu = boxColliderCenterInParentUnscaled();
  _centerDistance = _snapSide == SnapSide::Min ? wp * 0.5f + pu : wp * 0.5f - pu;
  _startPosition = pu;
}

void SnapAxeBehaviour::ManualUpdate() {
  RequireStarted();
  const int a = axis();
  const float s = 1.f / rootScale();
  node()->SetLocalScale(WithAxis(node()->localScale(), a, s));
  const float wp = parentBoxColliderSizeInWorldSpace(), pu = boxColliderCenterInParentUnscaled();
  float pos = 0.f;
  // In the Max and Min cases pu cancels out, leaving the face minus or plus the recorded distance,
  // divided by the root's scale. A part that started at 0.75 in a box of 2 has distance 1 - 0.75 =
  // 0.25; with a box of 3 and root scale 1.5 it gets (1.5 - 0.25) / 1.5 = 0.833, which the root
  // scales back to 1.25.
  switch (_snapSide) {
    case SnapSide::Max:
      pos = s * (((wp * 0.5f - pu) - _centerDistance) + pu);
      break;
    case SnapSide::Min:
      pos = s * ((_centerDistance - (wp * 0.5f + pu)) + pu);
      break;
    case SnapSide::Center:
      pos = _startPosition;
      break;
  }
  node()->SetLocalPosition(WithAxis(node()->localPosition(), a, pos));
}

void SnapEdgeBoneBehaviour::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  AxeBehaviour::Load(data, ctx);
  perserveScale = ctx.Optional<bool>(data, "perserveScale", perserveScale);
  perservePosition = ctx.Optional<bool>(data, "perservePosition", perservePosition);
  axeOverrideAxe = ctx.Optional<bool>(data, "axeOverrideAxe", axeOverrideAxe);
  overrideToAxe = static_cast<Axe>(ReadAxis(data, ctx, "overrideToAxe", 0));
}

void SnapEdgeBoneBehaviour::ManualStart(platform::Node* root) {
  AxeBehaviour::ManualStart(root);
  // Updates multiply this position, not the current one, so it must be taken before the first of
  // them moves the node.
  originalPosition = node()->localPosition();
}

void SnapEdgeBoneBehaviour::ManualUpdate() {
  RequireStarted();
  const int a = axis();
  const int t = axeOverrideAxe ? static_cast<int>(overrideToAxe) : a;
  const float r = rootScale();
  Vec3 p = node()->localPosition();
  Vec3 q = node()->localScale();
  if (perserveScale) {
    p = WithAxis(p, t, AxisOf(originalPosition, a) * r);
    node()->SetLocalPosition(p);
  } else {
    q = WithAxis(q, t, 1.f / r);
    node()->SetLocalScale(q);
  }
  if (perservePosition) {
    // Reads the scale just written above, so this step must stay last. With root scale 2, start
    // position 0.5, perserveScale off and no override, the scale becomes 0.5 and the position
    // 0.25. With both flags on, this position replaces the one set above.
    p = WithAxis(p, t, AxisOf(node()->localScale(), a) * AxisOf(originalPosition, a));
    node()->SetLocalPosition(p);
  }
}

void SnapToPointBehaviour::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  AxeBehaviour::Load(data, ctx);
  _invert = ctx.Optional<bool>(data, "_invert", _invert);
  ctx.NodeRef(data, "_snapTo", _snapTo);
}

void SnapToPointBehaviour::Remap(platform::Remapper& map) {
  AxeBehaviour::Remap(map);
  map(_snapTo);
}

void SnapToPointBehaviour::ManualUpdate() {
  RequireStarted();
  if (!_snapTo) throw std::runtime_error(name() + ": no target node");
  const int a = axis();
  const Vec3 world = _snapTo->position();
  // A local position is relative to the parent; without a parent, world and local coordinates are
  // the same.
  const Vec3 local = node()->parent() ? node()->parent()->InverseTransformPoint(world) : world;
  const float v = AxisOf(local, a);
  node()->SetLocalPosition(WithAxis(node()->localPosition(), a, _invert ? -v : v));
}

void StretchArmsToPointBehaviour::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  AxeBehaviour::Load(data, ctx);
  ctx.NodeRef(data, "_snapTo", _snapTo);
  ctx.NodeRef(data, "_arm1", _arm1);
  ctx.NodeRef(data, "_arm2", _arm2);
}

void StretchArmsToPointBehaviour::Remap(platform::Remapper& map) {
  AxeBehaviour::Remap(map);
  map(_snapTo);
  map(_arm1);
  map(_arm2);
}

void StretchArmsToPointBehaviour::ManualStart(platform::Node* root) {
  AxeBehaviour::ManualStart(root);
  // Places the arms at once instead of at the first update; the base start must come first, or
  // RequireStarted would object.
  ManualUpdate();
}

void StretchArmsToPointBehaviour::ManualUpdate() {
  RequireStarted();
  if (!_snapTo || !_arm1 || !_arm2) throw std::runtime_error(name() + ": target or arms missing");
  const float x = node()->InverseTransformPoint(_snapTo->position()).x;
  for (platform::Node* arm : {_arm1, _arm2}) {
    Vec3 p = arm->localPosition();
    // The half is measured in this node's frame but written as the arm's local x, so it is the
    // true midpoint when the arms are direct children of this node.
    p.x = x * 0.5f;
    arm->SetLocalPosition(p);
  }
}

}  // namespace parvel
