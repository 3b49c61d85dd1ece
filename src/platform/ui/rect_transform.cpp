/*
 * Turns anchors, pivot, position and size into rectangles. ResolveUiLayout climbs from a node to
 * its root canvas, then works back down, each level's rectangle serving as the parent rectangle of
 * the next. CanvasRect and size are built on it. Nothing is cached, so a changed field shows in
 * the next query, and each query costs the depth of the node.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"
#include "platform/ui/canvas.h"

namespace platform {

void RectTransform::Load(const nlohmann::json& data, LoadContext& ctx) {
  anchorMin_ = ctx.OptionalVec2(data, "anchorMin", anchorMin_);
  anchorMax_ = ctx.OptionalVec2(data, "anchorMax", anchorMax_);
  pivot_ = ctx.OptionalVec2(data, "pivot", pivot_);
  anchoredPosition_ = ctx.OptionalVec2(data, "anchoredPosition", anchoredPosition_);
  sizeDelta_ = ctx.OptionalVec2(data, "sizeDelta", sizeDelta_);
  // Offsets, when given, override the position and size they imply.
  if (data.contains("offsetMin")) SetOffsetMin(ctx.OptionalVec2(data, "offsetMin", offsetMin()));
  // Each offset setter leaves the opposite corner in place, so with both keys given the second
  // does not disturb the first.
  if (data.contains("offsetMax")) SetOffsetMax(ctx.OptionalVec2(data, "offsetMax", offsetMax()));
}

// Moves the lower-left corner only. With position 0, size 100 and pivot 0.5, going from -50 to -30
// gives size 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += d * (Vec2(1.f) - pivot_);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += d * pivot_;
}

UiBox RectTransform::LocalRect(const UiBox& parentRect) const {
  // A parent 400 wide with anchors 0.25 and 0.75 spans 200; a sizeDelta of -20 makes the size 180,
  // which pivot 0.5 places from -90 to 90.
  const Vec2 span = parentRect.size() * (anchorMax_ - anchorMin_);
  const Vec2 size = span + sizeDelta_;
  return {-pivot_ * size, (Vec2(1.f) - pivot_) * size};
}

UiTransform RectTransform::ToParent(const UiBox& parentRect) const {
  const Vec2 psize = parentRect.size();
  const Vec2 amin = parentRect.min + psize * anchorMin_;
  const Vec2 amax = parentRect.min + psize * anchorMax_;
  // The pivot rests at its own fraction of the anchors' span; when the anchors coincide, that is
  // simply the anchor point.
  const Vec2 pivotPos = amin + (amax - amin) * pivot_ + anchoredPosition_;
  const Node* n = node();
  const Vec3 lp = n ? n->localPosition() : Vec3(0.f);
  const Vec3 ls = n ? n->localScale() : Vec3(1.f);
  return {Vec2(ls.x, ls.y), pivotPos + Vec2(lp.x, lp.y)};
}

UiTransform RectTransform::ToParentAtRest(const UiBox& parentRect) const {
  const Vec2 psize = parentRect.size();
  const Vec2 amin = parentRect.min + psize * anchorMin_;
  const Vec2 amax = parentRect.min + psize * anchorMax_;
  return {Vec2(1.f), amin + (amax - amin) * pivot_ + anchoredPosition_};
}

bool ResolveUiLayout(const Node& node, UiBox& localRect, UiTransform& toCanvas) {
  std::vector<const Node*> chain;
  const Node* canvasNode = nullptr;
  for (const Node* n = &node; n; n = n->parent()) {
    // A canvas that is not a root does not end the climb; it joins the chain like any other node.
    if (n->GetComponent<Canvas>() && n->GetComponent<Canvas>()->isRootCanvas()) {
      canvasNode = n;
      break;
    }
    chain.push_back(n);
  }
  if (!canvasNode) return false;
  // The canvas node is not in the chain, so its own position and scale do not count. Asked for the
  // canvas node itself, the result is the full canvas with an identity transform.
  UiBox rect{Vec2(0.f), canvasNode->GetComponent<Canvas>()->size()};
  UiTransform t;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node* n = *it;
    if (const auto* rt = n->GetComponent<RectTransform>()) {
      // ToParent needs the parent's rectangle, so it must run before rect is replaced by this
      // node's own.
      t = t.Then(rt->ToParent(rect));
      rect = rt->LocalRect(rect);
    } else {
      const Vec3 lp = n->localPosition();
      const Vec3 ls = n->localScale();
      t = t.Then(UiTransform{Vec2(ls.x, ls.y), Vec2(lp.x, lp.y)});
    }
  }
  localRect = rect;
  toCanvas = t;
  return true;
}

UiBox RectTransform::CanvasRect() const {
  UiBox local;
  UiTransform t;
  if (!node() || !ResolveUiLayout(*node(), local, t)) return {};
  return t.Apply(local);
}

Vec2 RectTransform::size() const {
  UiBox local;
  UiTransform t;
  if (node() && ResolveUiLayout(*node(), local, t)) return local.size();
  // Without a canvas there is no parent rectangle to measure, so the anchors' span is left out.
  return sizeDelta_;
}

void RectTransform::Enlist(SceneHost& host) {
  host.List<RectTransform>().Add(this);
}
void RectTransform::Delist(SceneHost& host) {
  host.List<RectTransform>().Remove(this);
}

}  // namespace platform
