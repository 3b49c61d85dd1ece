#pragma once
// A node's rectangle in the canvas, laid out against the parent's rectangle: anchors (fractions
// of the parent), pivot (fraction of its own size), anchored position (pivot from the anchor
// point) and size delta (size beyond the anchors' span). Canvas units, y up. The node's local
// position (x, y) moves the rectangle further and its local scale scales it about the pivot,
// which is what transition motions animate.
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace platform {

struct UiBox {
  Vec2 min{0.f};
  Vec2 max{0.f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Maps a node's local rectangle space into its parent's: p * scale + offset.
struct UiTransform {
  Vec2 scale{1.f};
  Vec2 offset{0.f};
  Vec2 Apply(Vec2 p) const { return p * scale + offset; }
  UiBox Apply(const UiBox& b) const { return {Apply(b.min), Apply(b.max)}; }
  UiTransform Then(const UiTransform& inner) const { return {scale * inner.scale, Apply(inner.offset)}; }
};

class RectTransform : public ComponentOf<RectTransform> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

  // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right.
  Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1.f) - pivot_); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // Own rectangle in local space (the pivot at the origin) for a parent rectangle.
  UiBox LocalRect(const UiBox& parentRect) const;
  // Where the local space sits in the parent's rectangle space.
  UiTransform ToParent(const UiBox& parentRect) const;
  // The same as laid out, without the node's own motion (local position and scale).
  UiTransform ToParentAtRest(const UiBox& parentRect) const;

  // Rectangle in canvas units (origin at the canvas's lower left); empty when not under a canvas.
  UiBox CanvasRect() const;
  // Size of the rectangle in its own units (before scales up the chain).
  Vec2 size() const;

 private:
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0.f};
  Vec2 sizeDelta_{100.f};
};

// Local rectangle and transform to canvas space of any node under a canvas; nodes without a
// rectangle take their parent's. False when the node is not under a canvas.
bool ResolveUiLayout(const Node& node, UiBox& localRect, UiTransform& toCanvas);

}  // namespace platform
