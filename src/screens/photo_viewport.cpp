/*
 * Maps photo pixels to canvas units and back with one scale, fit times zoom, about the area's
 * centre shifted by the pan. Changes of size, area, zoom or pan end within the limits that Clamp
 * and Reset keep.
 */
#include "screens/photo_viewport.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/ui/canvas.h"

namespace parvel {

using platform::Vec2;

float RootCanvasScale(const platform::Node& node) {
  const platform::Canvas* root = nullptr;
  // Goes on to the top, so the outermost root canvas wins.
  for (const platform::Node* n = &node; n; n = n->parent())
    if (const auto* c = n->GetComponent<platform::Canvas>(); c && c->isRootCanvas()) root = c;
  return root && root->screen() ? root->scaleFactor() : 1.f;
}

void PhotoViewport::SetPhoto(int width, int height) {
  const glm::dvec2 size(std::max(width, 1), std::max(height, 1));
  if (size == size_) return;
  size_ = size;
  Fit();
  Reset();
}

void PhotoViewport::SetArea(const platform::UiBox& area) {
  if (area.min == area_.min && area.max == area_.max) return;
  area_ = area;
  // A new area changes the fit but keeps the zoom; the pan is only cut to the new limits.
  Fit();
  Clamp();
}

void PhotoViewport::Reset() {
  zoom_ = 1.0;
  pan_ = Vec2(0.f);
}

void PhotoViewport::Fit() {
  const Vec2 a = area_.size();
  // A 4000 x 2000 photo in 1000 x 800 gets min(0.25, 0.4) = 0.25. An empty area gives 1, so
  // CanvasToPhoto never divides by zero.
  fit_ = size_.x > 0 && a.x > 0 && a.y > 0 ? std::min(a.x / size_.x, a.y / size_.y) : 1.0;
}

Vec2 PhotoViewport::PhotoToCanvas(const glm::dvec2& p) const {
  const glm::dvec2 c = glm::dvec2(area_.center() + pan_);
  const double s = scale();
  return Vec2(glm::dvec2(c.x + (p.x - size_.x * 0.5) * s, c.y - (p.y - size_.y * 0.5) * s));
}

glm::dvec2 PhotoViewport::CanvasToPhoto(Vec2 canvas) const {
  const glm::dvec2 c = glm::dvec2(area_.center() + pan_);
  const double s = scale();
  return {size_.x * 0.5 + (canvas.x - c.x) / s, size_.y * 0.5 - (canvas.y - c.y) / s};
}

platform::UiBox PhotoViewport::PhotoBox() const {
  const Vec2 a = PhotoToCanvas({0.0, size_.y}), b = PhotoToCanvas({size_.x, 0.0});
  return {a, b};
}

bool PhotoViewport::Inside(const glm::dvec2& p) const {
  return p.x >= 0.0 && p.y >= 0.0 && p.x <= size_.x && p.y <= size_.y;
}

glm::dvec2 PhotoViewport::ClampToPhoto(const glm::dvec2& p) const {
  return glm::clamp(p, glm::dvec2(0.0), size_);
}

void PhotoViewport::ZoomAbout(Vec2 canvas, double factor) {
  // Written this way round, it turns away NaN as well.
  if (!(factor > 0.0)) return;
  const glm::dvec2 held = CanvasToPhoto(canvas);
  zoom_ = std::clamp(zoom_ * factor, 1.0, kMaxZoom);
  // Move the photo so that the held point is back under `canvas`.
  pan_ += canvas - PhotoToCanvas(held);
  // Near the photo's edge this may shift the held point.
  Clamp();
}

void PhotoViewport::Pan(Vec2 delta) {
  pan_ += delta;
  Clamp();
}

void PhotoViewport::Clamp() {
  const glm::dvec2 shown = size_ * scale();
  const glm::dvec2 room = glm::dvec2(area_.size());
  for (int k = 0; k < 2; ++k) {
    // Shown 2000 wide in 1000, the photo may move 500 either way; a smaller one has no slack.
    const double slack = std::max(0.0, (shown[k] - room[k]) * 0.5);
    pan_[k] = static_cast<float>(std::clamp(static_cast<double>(pan_[k]), -slack, slack));
  }
}

}  // namespace parvel
