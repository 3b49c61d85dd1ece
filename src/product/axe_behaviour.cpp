/*
 * Base for product parts that follow the product's size along one axis. Load picks the axis,
 * ManualStart finds the part's own box and the root's box, and the measuring functions then read
 * one component of positions, sizes and scales. Those that use a box or the root dereference the
 * stored pointers unchecked, so ManualStart has to come first.
 */
#include "product/axe_behaviour.h"

#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/axis.h"

namespace parvel {

void AxeBehaviour::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  // The cast relies on the Axe values 0, 1 and 2 being the same index that axis() passes to
  // AxisOf.
  _axe = static_cast<Axe>(ReadAxis(data, ctx, "_axe", 0));
}

void AxeBehaviour::Remap(platform::Remapper& map) {
  map(_boxCollider);
  map(_parentBoxCollider);
  map(_parentTransform);
}

void AxeBehaviour::ManualStart(platform::Node* root) {
  if (!root) throw std::invalid_argument(name() + ": started without a root");
  // Looked up on every start, replacing whatever pointer was stored before.
  _boxCollider = GetComponent<BoxVolume>();
  if (!_boxCollider) {
    auto* box = node()->AddComponent<BoxVolume>();
    box->size = platform::Vec3(0.01f);
    _boxCollider = box;
  }
  _parentTransform = root;
  _parentBoxCollider = root->GetComponent<BoxVolume>();
  // Unlike the part's own box, a missing root box is not made up but stops the start.
  if (!_parentBoxCollider)
    throw std::runtime_error(name() + ": the root " + root->name() + " has no box volume");
}

void AxeBehaviour::RequireStarted() const {
  if (!_boxCollider || !_parentBoxCollider || !_parentTransform)
    throw std::logic_error(name() + ": updated before ManualStart");
}

float AxeBehaviour::localPosition() const {
  return AxisOf(node()->localPosition(), axis());
}
float AxeBehaviour::boxColliderCenter() const {
  return AxisOf(_boxCollider->center, axis());
}
float AxeBehaviour::boxColliderSize() const {
  return AxisOf(_boxCollider->size, axis());
}
float AxeBehaviour::boxColliderCenterInParent() const {
  return AxisOf(node()->localPosition(), axis()) * AxisOf(node()->lossyScale(), axis());
}
float AxeBehaviour::boxColliderCenterInParentUnscaled() const {
  return AxisOf(node()->localPosition(), axis());
}
float AxeBehaviour::boxColliderSizeInWorldSpace() const {
  // A box size of 0.2 under a world scale of 3 gives 0.6.
  return AxisOf(_boxCollider->size, axis()) * AxisOf(node()->lossyScale(), axis());
}
float AxeBehaviour::parentBoxColliderSizeInWorldSpace() const {
  return AxisOf(_parentBoxCollider->size, axis()) * rootScale();
}
float AxeBehaviour::rootScale() const {
  return AxisOf(_parentTransform->localScale(), axis());
}

}  // namespace parvel
