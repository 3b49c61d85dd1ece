/*
 * Fits a node to the root along one axis by scale and position. Both classes record the starting
 * layout in ManualStart and compute each update from that record, so repeated updates don't add
 * up. ScaleAxeBehaviour stretches the part between fixed margins; ScaleAxeSimpleBehaviour takes
 * over the root's scale and multiplies its starting position by it.
 */
#include "product/scale_axe_behaviour.h"

#include <algorithm>
#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "product/axis.h"

namespace parvel {

void ScaleAxeBehaviour::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  AxeBehaviour::Load(data, ctx);
  ignoreLocalScale = ctx.Optional<bool>(data, "ignoreLocalScale", ignoreLocalScale);
}

void ScaleAxeBehaviour::ManualStart(platform::Node* root) {
  AxeBehaviour::ManualStart(root);
  const float wp = parentBoxColliderSizeInWorldSpace(), wo = boxColliderSizeInWorldSpace();
  const float cp = boxColliderCenterInParent();
  _minSideDistance = cp + (wp - wo) * 0.5f;
  _maxSideDistance = (wp - wo) * 0.5f - cp;
  _originalBoxColliderSizeSize = wo;
  if (!(wo > 0.f)) throw std::runtime_error(name() + ": the part has no size along its axis");
  _originalLocalPosition = localPosition();
  _originalBoxColliderCenter = boxColliderCenter();
}

void ScaleAxeBehaviour::ManualUpdate() {
  RequireStarted();
  const int a = axis();
  const float r = rootScale();
  // A root narrower than both margins would turn the part inside out; keep it a sliver instead.
  const float k =
      std::max(1e-4f, (parentBoxColliderSizeInWorldSpace() - _minSideDistance - _maxSideDistance) /
                          _originalBoxColliderSizeSize);
  // k is the growth in world space, s what remains for the node once the root's scale r is taken
  // out: a part of 2 with margins of 2 in all, in a root grown from 4 to 6, gets k = 2 and, at r
  // 1.5, s = 1.33.
  const float s = k / r;
  node()->SetLocalScale(WithAxis(node()->localScale(), a, s));
  _boxCollider->center = WithAxis(_boxCollider->center, a, _originalBoxColliderCenter / s / r);
  // s * r is k, so by default the position is divided by the part's whole growth, with
  // ignoreLocalScale just by the root's scale.
  const float pos = ignoreLocalScale ? _originalLocalPosition / r : _originalLocalPosition / s / r;
  node()->SetLocalPosition(WithAxis(node()->localPosition(), a, pos));
}

void ScaleAxeSimpleBehaviour::ManualStart(platform::Node* root) {
  AxeBehaviour::ManualStart(root);
  originalPosition = node()->localPosition();
}

void ScaleAxeSimpleBehaviour::ManualUpdate() {
  RequireStarted();
  const int a = axis();
  const float r = rootScale();
  node()->SetLocalScale(WithAxis(node()->localScale(), a, r));
  node()->SetLocalPosition(WithAxis(node()->localPosition(), a, r * AxisOf(originalPosition, a)));
}

}  // namespace parvel
