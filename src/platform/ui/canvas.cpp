/*
 * Works out how large a canvas is and how its units map to screen pixels. The pixel size comes
 * from the screen, or from a default one when none is set; the scaler on the same node turns it
 * into a factor, and the canvas size is the pixels divided by that factor. Canvases and groups
 * also enter and leave the scene host's lists.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"
#include "platform/ui/screen.h"

namespace platform {

void Canvas::Load(const nlohmann::json& data, LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
}

void Canvas::Inject(Container& c) {
  // A screen given earlier through SetScreen is kept; the container just fills an empty slot.
  if (!screen_) screen_ = c.TryResolve<Screen>();
}

Vec2 Canvas::screenSize() const {
  return screen_ ? screen_->size() : Screen().size();
}

float Canvas::scaleFactor() const {
  const auto* scaler = GetComponent<CanvasScaler>();
  const float s = scaler ? scaler->ScaleFactorFor(screenSize()) : 1.f;
  // size() divides by this value, so zero, negative, infinite and NaN factors become 1. The
  // scaler's setters accept such values unchecked, unlike its Load.
  return s > 0.f && std::isfinite(s) ? s : 1.f;
}

void Canvas::SetSortingOrder(int order) {
  // An unchanged order returns early, so the canvas list is not marked as touched for nothing.
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  // What is on top changes: hit tests of this frame must see it.
  if (World* w = world()) w->List<Canvas>().Touch();
}

// Looks through all ancestors, not just the direct parent, so a canvas nested at any depth is not
// a root. A canvas without a node is not one either.
bool Canvas::isRootCanvas() const {
  if (!node()) return false;
  for (const Node* n = node()->parent(); n; n = n->parent())
    if (n->GetComponent<Canvas>()) return false;
  return true;
}

void CanvasScaler::Load(const nlohmann::json& data, LoadContext& ctx) {
  const auto mode = ctx.Optional<std::string>(data, "scaleMode", "scaleWithScreenSize");
  if (mode == "scaleWithScreenSize")
    mode_ = ScaleMode::ScaleWithScreenSize;
  else if (mode == "constantPixelSize")
    mode_ = ScaleMode::ConstantPixelSize;
  else
    ctx.Fail("scaleMode", "expected scaleWithScreenSize or constantPixelSize, got '" + mode + "'");
  referenceResolution_ = ctx.OptionalVec2(data, "referenceResolution", referenceResolution_);
  if (referenceResolution_.x <= 0.f || referenceResolution_.y <= 0.f)
    ctx.Fail("referenceResolution", "must be above 0");
  const auto match = ctx.Optional<std::string>(data, "screenMatchMode", "matchWidthOrHeight");
  if (match == "matchWidthOrHeight")
    matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  else if (match == "expand")
    matchMode_ = ScreenMatchMode::Expand;
  else
    ctx.Fail("screenMatchMode", "expected matchWidthOrHeight or expand, got '" + match + "'");
  // Goes through the setter for its clamping: an authored 1.5 is stored as 1.
  SetMatchWidthOrHeight(ctx.Optional<float>(data, "matchWidthOrHeight", match_));
  constantScale_ = ctx.Optional<float>(data, "scaleFactor", constantScale_);
  if (constantScale_ <= 0.f) ctx.Fail("scaleFactor", "must be above 0");
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  // Checked again here because SetReferenceResolution does not validate, and the screen may have
  // no area; the ratios and logarithms below need positive values.
  if (referenceResolution_.x <= 0.f || referenceResolution_.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
    return 1.f;
  // With a 1080x1920 reference and a 1080x2400 screen the ratios are 1 and 1.25. The smaller, 1,
  // gives a canvas of 1080x2400 units, which holds the whole reference.
  if (matchMode_ == ScreenMatchMode::Expand)
    return std::min(screen.x / referenceResolution_.x, screen.y / referenceResolution_.y);
  // Blend in log space so that halving one side and doubling the other cancel out.
  const float lw = std::log2(screen.x / referenceResolution_.x);
  const float lh = std::log2(screen.y / referenceResolution_.y);
  // For a 540x3840 screen and a 1080x1920 reference, lw is -1 and lh is 1. A match of 0 gives 0.5,
  // a match of 1 gives 2, and 0.5 gives exp2(0) = 1.
  return std::exp2(lw + (lh - lw) * match_);
}

void CanvasGroup::Load(const nlohmann::json& data, LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
}

void Canvas::Enlist(SceneHost& host) {
  host.List<Canvas>().Add(this);
}
void Canvas::Delist(SceneHost& host) {
  host.List<Canvas>().Remove(this);
}
void CanvasGroup::Enlist(SceneHost& host) {
  host.List<CanvasGroup>().Add(this);
}
void CanvasGroup::Delist(SceneHost& host) {
  host.List<CanvasGroup>().Remove(this);
}

}  // namespace platform
