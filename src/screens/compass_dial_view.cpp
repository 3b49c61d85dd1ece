/*
 * Turns a finger position into whole degrees clockwise from north and shows them on the needle.
 * Pointer events snap near a named direction and then go through SetValue, which stores, redraws
 * and raises the event in that order, so listeners find the new value in place.
 */
#include "screens/compass_dial_view.h"

#include <cmath>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/rect_transform.h"
#include "screens/photo_viewport.h"

namespace parvel {

using platform::Vec2;

void CompassDialView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  LoadSelectable(j, ctx);
  ctx.NodeRef(j, "_needle", _needle);
  snapDegrees = ctx.Optional<float>(j, "snapDegrees", snapDegrees);
  value_ = ctx.Optional<float>(j, "value", value_);
}

void CompassDialView::Remap(platform::Remapper& r) {
  Selectable::Remap(r);
  r(_needle);
}

int CompassDialView::DirectionIndex(float degrees) {
  // The double fmod folds negatives as well: -30 becomes 330, which gives index 7. From 337.5 the
  // floor yields 8, and the last % 8 wraps it to north.
  const float d = std::fmod(std::fmod(degrees, 360.f) + 360.f, 360.f);
  return static_cast<int>(std::floor((d + 22.5f) / 45.f)) % 8;
}

void CompassDialView::SetValue(float degrees) {
  if (!std::isfinite(degrees)) return;
  // Rounding comes before the fold, so 359.7 turns into 360 and then 0.
  float d = std::fmod(std::round(degrees), 360.f);
  if (d < 0.f) d += 360.f;
  if (d == value_) return;
  value_ = d;
  ShowValue();
  onValueChanged.Raise(value_);
}

Vec2 CompassDialView::RimPoint(float degrees) const {
  const auto* rect = GetComponent<platform::RectTransform>();
  const platform::UiBox box = rect ? rect->CanvasRect() : platform::UiBox{};
  const float r = std::min(box.size().x, box.size().y) * 0.4f, a = glm::radians(degrees);
  return (box.center() + Vec2(std::sin(a), std::cos(a)) * r) * RootCanvasScale(*node());
}

void CompassDialView::SetFromPointer(const platform::PointerEvent& e) {
  if (!IsInteractable()) return;
  const auto* rect = GetComponent<platform::RectTransform>();
  if (!rect) return;
  const Vec2 d = e.canvasPosition - rect->CanvasRect().center();
  // The middle of the dial points nowhere.
  if (glm::length(d) < 8.f) return;
  // With x as the first argument the angle runs clockwise from up: (1, 0) gives 90, (-1, 0) gives
  // -90 and then 270.
  float degrees = glm::degrees(std::atan2(d.x, d.y));
  if (degrees < 0.f) degrees += 360.f;
  const float named = std::round(degrees / 45.f) * 45.f;
  if (std::abs(degrees - named) <= snapDegrees) degrees = named;
  SetValue(degrees);
}

void CompassDialView::ShowValue() {
  // Clockwise on the screen from north: the toolkit turns counter-clockwise.
  if (_needle)
    _needle->SetLocalRotation(glm::angleAxis(glm::radians(-value_), platform::Vec3(0.f, 0.f, 1.f)));
}

}  // namespace parvel
