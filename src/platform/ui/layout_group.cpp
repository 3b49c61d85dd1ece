/*
 * Lays out a vertical stack in one pass over the children. Apply reads each child's height from
 * its LayoutElement or its RectTransform, then writes anchors, size and position back to that
 * RectTransform while a running offset moves down. The same offset, once padded at the bottom,
 * gives the group's own height when fitHeight is set. Enlist and Delist keep the group in the
 * scene host's list of layout groups.
 */
#include "platform/ui/layout_group.h"

#include <nlohmann/json.hpp>

#include "platform/content/field_loader.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void LayoutElement::Load(const nlohmann::json& data, LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
}

void VerticalLayoutGroup::Load(const nlohmann::json& data, LoadContext& ctx) {
  // padding: [left, right, top, bottom]
  if (data.contains("padding")) {
    const auto p = ctx.Required<std::vector<float>>(data, "padding");
    if (p.size() != 4) ctx.Fail("padding", "expected [left, right, top, bottom]");
    paddingLeft = p[0];
    paddingRight = p[1];
    paddingTop = p[2];
    paddingBottom = p[3];
  }
  // The current field value is the default, so a missing key leaves the field as it was.
  spacing = ctx.Optional<float>(data, "spacing", spacing);
  controlChildWidth = ctx.Optional<bool>(data, "controlChildWidth", controlChildWidth);
  fitHeight = ctx.Optional<bool>(data, "fitHeight", fitHeight);
}

void VerticalLayoutGroup::Apply() {
  Node* self = node();
  auto* own = GetComponent<RectTransform>();
  if (!self || !own || !IsActiveAndEnabled()) return;
  // Heights from the children's own fields: resolving each child's rectangle up the chain
  // would cost the depth of the tree per child.
  const float ownHeight = own->size().y;
  // Distance down from the group's top edge, counted positive; it is negated on writing because y
  // points up.
  float y = paddingTop;
  int placed = 0;
  for (const auto& child : self->children()) {
    if (!child->activeSelf() || child->released()) continue;  // rows of a reload leave at frame end
    auto* rt = child->GetComponent<RectTransform>();
    const auto* le = child->GetComponent<LayoutElement>();
    if (!rt || (le && le->ignoreLayout)) continue;
    const float span = (rt->anchorMax().y - rt->anchorMin().y) * ownHeight;
    // Repeated runs are stable: a child stretched 0 to 1 with sizeDelta.y -20 in a 300 high group
    // gets 280, and next time its anchors span 0 and sizeDelta.y is 280.
    const float h = le && le->preferredHeight >= 0.f ? le->preferredHeight : span + rt->sizeDelta().y;
    // Skipped children never reach this count, so they leave no gap.
    if (placed++ > 0) y += spacing;
    const Vec2 pivot = rt->pivot();
    rt->SetAnchorMin(Vec2(controlChildWidth ? 0.f : rt->anchorMin().x, 1.f));
    rt->SetAnchorMax(Vec2(controlChildWidth ? 1.f : rt->anchorMax().x, 1.f));
    Vec2 pos = rt->anchoredPosition();
    Vec2 sd = rt->sizeDelta();
    if (controlChildWidth) {
      sd.x = -(paddingLeft + paddingRight);
      // Insets the stretched child: with padding 10 and 30, pivot 0.5 and a width of 200, pos.x is
      // -10, so the child is 160 wide and runs from 10 to 170.
      pos.x = paddingLeft * (1.f - pivot.x) - paddingRight * pivot.x;
    }
    sd.y = h;
    pos.y = -(y + h * (1.f - pivot.y));
    rt->SetSizeDelta(sd);
    rt->SetAnchoredPosition(pos);
    y += h;
  }
  y += paddingBottom;
  // Adding the difference works for any anchors, since their span is already part of ownHeight.
  if (fitHeight) own->SetSizeDelta(own->sizeDelta() + Vec2(0.f, y - ownHeight));
}

void VerticalLayoutGroup::Enlist(SceneHost& host) {
  host.List<VerticalLayoutGroup>().Add(this);
}
void VerticalLayoutGroup::Delist(SceneHost& host) {
  host.List<VerticalLayoutGroup>().Remove(this);
}

}  // namespace platform
