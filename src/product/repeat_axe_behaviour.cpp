/*
 * Keeps a row of copies in step with the root's box. ManualStart records the margins, the part's
 * position and box centre, and the element's size; ManualUpdate resizes the box from those
 * records. Both end in UpdateElements, which destroys the old copies and builds new ones, so
 * pointers from Elements() hold only until the next rebuild. The template is not part of the row
 * and is left inactive after it is copied.
 */
#include "product/repeat_axe_behaviour.h"

#include <cmath>
#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/render/renderers.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/axis.h"
#include "product/part_copies.h"

namespace parvel {

using platform::Vec3;

void RepeatAxeBehaviour::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  AxeBehaviour::Load(data, ctx);
  _elementDistance = ctx.Optional<float>(data, "_elementDistance", _elementDistance);
  // Written as !(x > 0) so that NaN fails too.
  if (!(_elementDistance > 0.f) || !std::isfinite(_elementDistance))
    ctx.Fail("_elementDistance", "spacing must be above zero");
  _hasBorderElements = ctx.Optional<bool>(data, "_hasBorderElements", _hasBorderElements);
  ctx.NodeRef(data, "_element", _element);
  const bool ownRenderer = !data.contains("_elementMeshRenderer");
  if (!ownRenderer) ctx.ComponentRef(data, "_elementMeshRenderer", _elementMeshRenderer);
  const std::string field = ctx.FieldPath("_element");
  const std::string file = ctx.file();
  const int a = axis();
  ctx.Defer([this, field, file, ownRenderer, a](platform::Node&) {
    if (_element->parent() != node())
      throw platform::ContentError(file, field, "the element must be a child of this node");
    if (ownRenderer) _elementMeshRenderer = _element->GetComponent<platform::Renderer>();
    if (!_elementMeshRenderer) throw platform::ContentError(file, field, "the element has no renderer");
    if (!(AxisOf(RendererLocalBounds(*_elementMeshRenderer).extents, a) > 0.f))
      throw platform::ContentError(file, field, "renderer size must be above zero along the axis");
  });
}

void RepeatAxeBehaviour::Remap(platform::Remapper& map) {
  AxeBehaviour::Remap(map);
  map(_element);
  map(_elementMeshRenderer);
  map(_elements);
}

void RepeatAxeBehaviour::ManualStart(platform::Node* root) {
  AxeBehaviour::ManualStart(root);
  if (!_element || !_elementMeshRenderer) throw std::runtime_error(name() + ": no element template");
  const float wp = parentBoxColliderSizeInWorldSpace(), wo = boxColliderSizeInWorldSpace();
  const float cp = boxColliderCenterInParent();
  // The margins to the two ends: with a root box of 4, an own box of 3 and a centre at 0.2 they
  // are 0.7 and 0.3, together the 1 that the own box leaves free.
  _minSideDistance = cp + (wp - wo) * 0.5f;
  _maxSideDistance = (wp - wo) * 0.5f - cp;
  _originalLocalPosition = localPosition();
  _originalBoxColliderCenter = boxColliderCenter();
  _rendererSize = AxisOf(RendererWorldBounds(*_elementMeshRenderer).extents, axis());
  if (!(_rendererSize > 0.f)) throw std::runtime_error(name() + ": renderer size must be above zero");
  UpdateElements();
}

void RepeatAxeBehaviour::ManualUpdate() {
  RequireStarted();
  const int a = axis();
  platform::Node* scaleSource = RootParentOf(*node());
  const float rr = scaleSource ? AxisOf(scaleSource->localScale(), a) : 1.f;
  // Cancels the root's scale along the axis first, because the sizes below are measured in world
  // space while the box is changed in its own units.
  node()->SetLocalScale(WithAxis(node()->localScale(), a, 1.f / rr));
  const float wp = parentBoxColliderSizeInWorldSpace(), wo = boxColliderSizeInWorldSpace();
  // Adds the difference still missing instead of starting from the first size. At unit scale, with
  // margins 0.7 and 0.3 and a box of 3, a root grown to 5 adds 5 - 3 - 1 = 1; a repeated update
  // then adds 0.
  _boxCollider->size = WithAxis(
      _boxCollider->size, a, AxisOf(_boxCollider->size, a) + (wp - wo) - _minSideDistance - _maxSideDistance);
  _boxCollider->center =
      WithAxis(_boxCollider->center, a, AxisOf(node()->localScale(), a) * _originalBoxColliderCenter);
  node()->SetLocalPosition(WithAxis(node()->localPosition(), a, _originalLocalPosition));
  UpdateElements();
}

void RepeatAxeBehaviour::UpdateElements() {
  if (!_element) throw std::runtime_error(name() + ": no element template");
  Vec3 angles(0.f);
  // The last old copy's rotation passes to the whole new row; with no old copies it is zero,
  // whatever the template's.
  for (platform::Node* e : _elements) {
    angles = e->localEulerAngles();
    DestroyPart(e);
  }
  _elements.clear();
  _elementDefaultPositions.clear();
  _element->SetActive(true);

  const int a = axis();
  const float s = AxisOf(_boxCollider->size, a), r = _rendererSize;
  // g and f are the first and last places, half of r inside each end. For s 2 and r 0.5 they are
  // -0.75 and 0.75, and a spacing of 0.25 gives 7 copies.
  float g = r * 0.5f - s * 0.5f;
  const float f = s * 0.5f - r * 0.5f;
  float d = _elementDistance;
  if (_hasBorderElements) {
    const float span = (f - g) / _elementDistance;
    // At least two, which keeps n - 1 above zero; the cap comes before the cast because an int
    // can't hold every float. In the same example n is 6 and d 0.299: the 1 mm taken off keeps
    // rounding from pushing the last copy past f.
    const int n = std::isfinite(span) && span > 2.f ? static_cast<int>(std::min(span, 1e6f)) : 2;
    d = (f - g) / static_cast<float>(n - 1) - 0.001f;
  }
  if (!std::isfinite(g) || !std::isfinite(f) || !std::isfinite(d))
    throw std::runtime_error(name() + ": row bounds are not finite");
  // A span shorter than the 1 mm shortening would give a step of zero or less: one copy at each end.
  std::vector<float> places;
  // When the box is shorter than r, g exceeds f and the row stays empty.
  if (g <= f) {
    if (d <= 0.f) {
      places = {g, f};
      if (f == g) places.pop_back();
    } else {
      if ((f - g) / d + 1.f > static_cast<float>(kMaxPartCopies))
        throw std::runtime_error(name() + ": the row would need more than " + std::to_string(kMaxPartCopies) +
                                 " copies");
      for (float x = g; x <= f; x += d) places.push_back(x);
    }
  }
  const Vec3 base = _element->localPosition();
  for (float x : places) {
    platform::Node* copy = CopyPart(*_element, node());
    const Vec3 p = WithAxis(base, a, x);
    copy->SetLocalPosition(p);
    copy->SetLocalEulerAngles(angles);
    _elements.push_back(copy);
    _elementDefaultPositions.push_back(p);
  }
  _element->SetActive(false);
}

}  // namespace parvel
