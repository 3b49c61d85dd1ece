/*
 * Covers the box length with whole elements by rounding their number and stretching them to make
 * up the rest. ManualUpdate does the work: it measures, rebuilds the copies if their number
 * changed, then places and scales each one anew. ManualStart runs it once and then hides the
 * template, and must come before other updates. elementDefaultPositions is refilled on each update
 * in the order of elements.
 */
#include "product/repeat_axe_fill_behaviour.h"

#include <cfenv>
#include <cmath>
#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/axis.h"
#include "product/part_copies.h"

namespace parvel {

using platform::Vec3;

void RepeatAxeFillBehaviour::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  AxeBehaviour::Load(data, ctx);
  _rendererSize = ctx.Optional<float>(data, "_rendererSize", _rendererSize);
  if (!(_rendererSize > 0.f) || !std::isfinite(_rendererSize))
    ctx.Fail("_rendererSize", "renderer size must be above zero");
  _lastCount = ctx.Optional<int32_t>(data, "_lastCount", _lastCount);
  _pivotAdjust = ctx.Optional<float>(data, "_pivotAdjust", _pivotAdjust);
  _perserveScaleZ = ctx.Optional<bool>(data, "_perserveScaleZ", _perserveScaleZ);
  _perserveParentScale = ctx.Optional<bool>(data, "_perserveParentScale", _perserveParentScale);
  ctx.NodeRef(data, "_elementMeshRenderer", _elementMeshRenderer);
  const std::string field = ctx.FieldPath("_elementMeshRenderer");
  const std::string file = ctx.file();
  ctx.Defer([this, field, file](platform::Node&) {
    if (_elementMeshRenderer->parent() != node())
      throw platform::ContentError(file, field, "the element template must be a child of this node");
  });
}

void RepeatAxeFillBehaviour::Remap(platform::Remapper& map) {
  AxeBehaviour::Remap(map);
  map(_elementMeshRenderer);
  map(elements);
}

void RepeatAxeFillBehaviour::ManualStart(platform::Node* root) {
  AxeBehaviour::ManualStart(root);
  if (!_elementMeshRenderer) throw std::runtime_error(name() + ": no element template");
  ManualUpdate();
  _elementMeshRenderer->SetActive(false);
}

void RepeatAxeFillBehaviour::ManualUpdate() {
  RequireStarted();
  const int a = axis();
  const float w = boxColliderSizeInWorldSpace();
  const float r = _rendererSize;
  const float rootR = rootScale();
  if (_perserveParentScale) node()->SetLocalScale(WithAxis(node()->localScale(), a, 1.f / rootR));
  const float ratio = w / r;
  // Stops an infinite, invalid or too large ratio before it is cast to int and used as a count.
  if (!std::isfinite(ratio) || ratio > static_cast<float>(kMaxPartCopies))
    throw std::runtime_error(name() + ": cannot fill " + std::to_string(w) + " m with elements of " +
                             std::to_string(r) + " m");
  // Nearest integer, halves to the even neighbour.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  // A ratio of 2.6 gives 3 copies, 2.5 gives 2, and 0.5 or less gives none; the caller's rounding
  // mode is put back afterwards.
  const int n = std::max(0, static_cast<int>(std::nearbyint(ratio)));
  std::fesetround(saved);

  if (n != _lastCount) {
    for (platform::Node* e : elements) DestroyPart(e);
    elements.clear();
    for (int i = 0; i < n; ++i) elements.push_back(CopyPart(*_elementMeshRenderer, node()));
    _lastCount = n;
  }
  elementDefaultPositions.clear();
  // Also keeps the next line from dividing by zero.
  if (elements.empty()) return;
  // k is the stretch of each element: a box of 2.6 with elements of 1 gives 2.6 / 3 = 0.867. At
  // root scale 1 and without pivot adjustment the copies sit at 1.3, 0.433 and -0.433, each one
  // stretched length below the last.
  const float k = ratio / static_cast<float>(elements.size());
  const float c = AxisOf(_boxCollider->size, a);
  float p = c * 0.5f - k * _pivotAdjust;
  for (platform::Node* e : elements) {
    const Vec3 pos = WithAxis(Vec3(0.f), a, p);
    e->SetLocalPosition(pos);
    elementDefaultPositions.push_back(pos);
    Vec3 s = e->localScale();
    // Set before the axis scale, which therefore wins if the axis is z.
    if (_perserveScaleZ) s.z = 1.f / _parentTransform->localScale().z;
    s = WithAxis(s, a, k / rootR);
    e->SetLocalScale(s);
    e->SetActive(true);
    p -= AxisOf(s, a) * r;
  }
}

}  // namespace parvel
