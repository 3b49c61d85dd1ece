/*
 * Scrolls by changing the content's anchored position; no separate scroll offset is stored. A drag
 * goes through ScrollBy, which moves the content and then has Clamp close any gap Correction
 * finds. The normalized position is worked out from the canvas rectangles of content and view
 * whenever it is read or set.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "platform/scene/scene_host.h"

namespace platform {

void ScrollRect::Load(const nlohmann::json& data, LoadContext& ctx) {
  LoadSelectable(data, ctx);
  ctx.ComponentRef(data, "content", content);
  ctx.ComponentRef(data, "viewport", viewport, false);
  horizontal = ctx.Optional<bool>(data, "horizontal", horizontal);
  vertical = ctx.Optional<bool>(data, "vertical", vertical);
}

void ScrollRect::Remap(Remapper& map) {
  Selectable::Remap(map);
  map(content);
  map(viewport);
}

RectTransform* ScrollRect::view() const {
  return viewport ? viewport : GetComponent<RectTransform>();
}

void ScrollRect::ScrollBy(Vec2 delta) {
  if (!content || !IsInteractable()) return;
  Vec2 d(horizontal ? delta.x : 0.f, vertical ? delta.y : 0.f);
  content->SetAnchoredPosition(content->anchoredPosition() + d);
  // Runs after the move because it measures the content where it now stands.
  Clamp();
}

namespace {
// How far the content must move on one axis so that it covers the view, or starts at its
// leading edge when it is smaller (top for vertical: `leadingMax`).
float Correction(float cmin, float cmax, float vmin, float vmax, bool leadingMax) {
  // Content from 50 to 130 in a view from 0 to 200 moves up by 70 when the top leads, or down by
  // 50 otherwise.
  if (cmax - cmin <= vmax - vmin) return leadingMax ? vmax - cmax : vmin - cmin;
  // Content larger than the view can leave a gap at one end only, so the order of these two tests
  // does not matter. In a view from 0 to 100, content from 20 to 320 moves by -20.
  if (cmin > vmin) return vmin - cmin;
  if (cmax < vmax) return vmax - cmax;
  return 0.f;
}
}  // namespace

void ScrollRect::Clamp() {
  RectTransform* v = view();
  if (!content || !v) return;
  const UiBox c = content->CanvasRect();
  const UiBox b = v->CanvasRect();
  Vec2 fix(0.f);
  if (horizontal) fix.x = Correction(c.min.x, c.max.x, b.min.x, b.max.x, false);
  if (vertical) fix.y = Correction(c.min.y, c.max.y, b.min.y, b.max.y, true);
  content->SetAnchoredPosition(content->anchoredPosition() + fix);
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* v = view();
  if (!content || !v) return 1.f;
  const UiBox c = content->CanvasRect();
  const UiBox b = v->CanvasRect();
  const float travel = c.size().y - b.size().y;
  // Content that fits has nowhere to scroll and counts as being at the top.
  if (travel <= 0.f) return 1.f;
  // Content bottom at the view's bottom is 0.
  return math::Clamp01((b.min.y - c.min.y) / travel);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
  RectTransform* v = view();
  if (!content || !v) return;
  const UiBox c = content->CanvasRect();
  const UiBox b = v->CanvasRect();
  const float travel = c.size().y - b.size().y;
  if (travel <= 0.f) return;
  // For content 400 high in a view from 0 to 100, travel is 300: t 1 puts the bottom at -300 and
  // so the top at 100, and t 0 puts the bottom at 0.
  const float wantMin = b.min.y - math::Clamp01(t) * travel;
  content->SetAnchoredPosition(content->anchoredPosition() + Vec2(0.f, wantMin - c.min.y));
}

void RectMask::Enlist(SceneHost& host) {
  host.List<RectMask>().Add(this);
}
void RectMask::Delist(SceneHost& host) {
  host.List<RectMask>().Remove(this);
}

}  // namespace platform
