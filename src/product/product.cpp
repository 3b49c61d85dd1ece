/*
 * Runs a placeable product: its colour sets, size limits, position, scale and part movements. Load
 * checks the authored data, and ManualStart must follow before scaling or animating, because it
 * derives the scale limits and prepares the components and animators. From then on SetScale passes
 * each new scale to the components and the slope-keeping animators, Animate drives the parts that
 * share an identifier, and Update reports whether the bounds are in the camera's view.
 */
#include "product/product.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/animation_identifier.h"
#include "product/box_volume.h"
#include "product/color_applicant.h"
#include "product/color_scheme.h"
#include "product/procedural_animator.h"
#include "product/product_component.h"

namespace parvel {

using platform::Vec3;

void Product::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  _colorSchemesSets.clear();
  if (data.contains("_colorSchemesSets")) {
    const auto& list = data["_colorSchemesSets"];
    if (!list.is_array()) ctx.Fail("_colorSchemesSets", "expected a list of sets");
    const std::string where = ctx.where();
    for (size_t i = 0; i < list.size(); ++i) {
      // Moves the error location into this set; it is put back after each one so that the paths do
      // not nest.
      ctx.SetWhere(ctx.FieldPath("_colorSchemesSets[" + std::to_string(i) + "]"));
      ColorSchemesSet set;
      set.title = ctx.Required<std::string>(list[i], "title");
      set.colorSchemes = ctx.AssetList<ColorScheme>(list[i], "colorSchemes");
      if (set.colorSchemes.empty()) ctx.Fail("colorSchemes", "a set needs at least one scheme");
      _colorSchemesSets.push_back(std::move(set));
      ctx.SetWhere(where);
    }
  }
  _animationIdentifiers = ctx.AssetList<AnimationIdentifier>(data, "_animationIdentifiers", false);
  _minSize = ctx.OptionalVec3(data, "_minSize", _minSize);
  _maxSize = ctx.OptionalVec3(data, "_maxSize", _maxSize);
  for (int i = 0; i < 3; ++i) {
    // Both limits must be positive and finite, since ManualStart divides them by the box size to
    // get the scale limits.
    if (!(_minSize[i] > 0.f) || !std::isfinite(_minSize[i]))
      ctx.Fail("_minSize", "every component must be above zero");
    if (!(_maxSize[i] > 0.f) || !std::isfinite(_maxSize[i]))
      ctx.Fail("_maxSize", "every component must be above zero");
  }
  _stickToGround = ctx.Optional<bool>(data, "_stickToGround", _stickToGround);
  _defaultWidth = ctx.Optional<float>(data, "_defaultWidth", _defaultWidth);
  _defaultDepth = ctx.Optional<float>(data, "_defaultDepth", _defaultDepth);
  _pivotFromTop = ctx.Optional<bool>(data, "_pivotFromTop", _pivotFromTop);
  const std::string ao = ctx.Optional<std::string>(data, "_AOTexture", "");
  if (!ao.empty()) {
    if (ao.find("..") != std::string::npos) ctx.Fail("_AOTexture", "path leaves the content folder");
    try {
      _AOTexture = platform::LoadImageFile(ctx.assets().RequireContentFile(ao, ctx, "_AOTexture"));
    } catch (const platform::ContentError& e) {
      // Raises a loading error again under the _AOTexture field, so the message points at the
      // authored entry.
      ctx.Fail("_AOTexture", e.what());
    }
  }
  const std::string file = ctx.file();
  const std::string boxField = ctx.FieldPath("type");
  // Looks at the node's box and the colour parts below it, so it waits for the deferred step.
  // _setIndex counts from zero: with two sets, 0 and 1 pass and 2 fails.
  ctx.Defer([this, file, boxField](platform::Node&) {
    if (!node()->GetComponent<BoxVolume>())
      throw platform::ContentError(file, boxField, "the product node has no box volume");
    // Every colour part must belong to one of this product's sets.
    for (ColorApplicant* a : node()->GetComponentsInChildren<ColorApplicant>(true))
      if (a->_setIndex >= colorSchemesSetsCount())
        throw platform::ContentError(file,
                                     "node '" + a->node()->PathFromRoot() + "' ColorApplicant._setIndex",
                                     "set " + std::to_string(a->_setIndex) + " but the product has " +
                                         std::to_string(colorSchemesSetsCount()) + " colour sets");
  });
}

void Product::Remap(platform::Remapper& map) {
  map(_boxCollider);
  map(_sessionCamera);
  // ManualStart fills this list again from the node's own children; until then ManualUpdate has
  // nothing to call.
  _components.clear();
}

BoxVolume& Product::box() const {
  // Before ManualStart there is no cached box, so size and bounds still work through a fresh
  // lookup, which is not stored.
  if (_boxCollider) return *_boxCollider;
  auto* b = GetComponent<BoxVolume>();
  if (!b) throw std::runtime_error("product " + name() + " has no box volume");
  return *b;
}

Vec3 Product::position() const {
  return node()->position();
}

void Product::SetPosition(Vec3 p) {
  // The given point is then the top of a box centred on its node. With a height of 2, a scale of
  // 1.5 and p.y = 3, the node goes to 1.5, and position() returns that rather than 3.
  if (_pivotFromTop) p.y -= box().size.y * node()->localScale().y * 0.5f;
  node()->SetPosition(p);
}

Vec3 Product::scale() const {
  return node()->localScale();
}

void Product::SetScale(const Vec3& s) {
  Vec3 c;
  // The upper limit is applied last and so wins if the authored minimum exceeds the maximum, a
  // case Load does not reject and for which std::clamp is undefined.
  for (int i = 0; i < 3; ++i) c[i] = std::min(std::max(s[i], _minScale[i]), _maxScale[i]);
  node()->SetLocalScale(c);
  ManualUpdate();
  // Comes after the new scale is set, because SlopeScale reads it from the root; replaying the
  // last value corrects the drop without moving the animation on.
  for (ProceduralAnimator* a : _slopeAnimators) a->Reanimate();
}

Vec3 Product::size() const {
  return box().size * node()->localScale();
}

platform::Bounds Product::bounds() const {
  return box().WorldBounds();
}

Vec3 Product::rotatedMin() const {
  // The lowest corner measured without the node's rotation. On one axis, position 1, box centre
  // 0.5, box size 2 and scale 1.5 give 1 + 0.75 - 1.5 = 0.25.
  return node()->position() + box().center * node()->localScale() - size() * 0.5f;
}

const std::vector<const ColorScheme*>& Product::GetColorSchemes(int idx) const {
  // A negative index becomes a huge size_t, so at() throws for it just as it does for one past the
  // end.
  return _colorSchemesSets.at(static_cast<size_t>(idx)).colorSchemes;
}

const std::string& Product::GetColorSchemesSetName(int idx) const {
  return _colorSchemesSets.at(static_cast<size_t>(idx)).title;
}

void Product::ManualStart() {
  _boxCollider = &box();
  // Turns sizes into scale factors: a minimum of 1 on a box of 2 allows scaling down to 0.5.
  _minScale = _minSize / _boxCollider->size;
  _maxScale = _maxSize / _boxCollider->size;
  _components.clear();
  for (ProductComponent* c : node()->GetComponentsInChildren<ProductComponent>()) _components.push_back(c);
  // Components start before the animators are searched for, so that search sees the tree as the
  // components leave it.
  for (ProductComponent* c : _components) c->ManualStart(node());
  _slopeAnimators.clear();
  for (ProceduralAnimator* a : node()->GetComponentsInChildren<ProceduralAnimator>()) {
    a->ManualStart();
    if (a->keepsSlope()) _slopeAnimators.push_back(a);
  }
  // Runs only after every animator has started, because TranslationAnimator throws when animated
  // earlier. Each listed movement begins halfway.
  for (const AnimationIdentifier* id : _animationIdentifiers) Animate(id, 0.5f);
}

void Product::ManualUpdate() {
  for (ProductComponent* c : _components) c->ManualUpdate();
}

void Product::ApplyColorScheme(const ColorScheme* colorScheme, int setIdx) {
  if (!colorScheme) return;
  for (ColorApplicant* a : node()->GetComponentsInChildren<ColorApplicant>()) {
    auto material = colorScheme->FindMaterial(a->identifier());
    // A part whose identifier the scheme does not list keeps its material and gets no occlusion
    // texture either.
    if (!material) continue;
    // The material goes first: the occlusion texture is written into the slot's own copy, which a
    // later ApplyMaterial would replace.
    a->ApplyMaterial(material, setIdx);
    if (_AOTexture) a->ApplyAO(_AOTexture, setIdx);
  }
}

void Product::Animate(const AnimationIdentifier* identifier, float value) {
  // Identifiers are compared by pointer, and every animator that shares one receives the same
  // value, so several parts can move together.
  for (ProceduralAnimator* a : node()->GetComponentsInChildren<ProceduralAnimator>())
    if (a->identifier() == identifier) a->Animate(value);
}

void Product::Update() {
  // Does nothing until ManualStart has cached the box and a session camera is set.
  if (!_boxCollider || !_sessionCamera) return;
  const bool visible = platform::Camera::TestPlanesAABB(_sessionCamera->FrustumPlanes(), bounds());
  // Stored before the events, so a listener that reads the flag sees the new state. One of the two
  // events is raised on every call, not just on a change, so listeners must cope with repeats.
  _isInFrustum = visible;
  if (visible) {
    didBecameVisible.Raise();
  } else {
    didBecameInvisible.Raise();
  }
}

}  // namespace parvel
