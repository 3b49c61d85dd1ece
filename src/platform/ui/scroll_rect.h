#pragma once
// A scrolling area: dragging moves its content inside the viewport, kept so that the content
// never leaves a gap at either end. A RectMask on the viewport clips what lies outside.
#include "platform/ui/selectable.h"

namespace platform {

class ScrollRect : public ComponentOf<ScrollRect, Selectable> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Remap(Remapper& map) override;
  void OnDrag(const PointerEvent& e) override { ScrollBy(e.canvasDelta); }
  bool handlesDrag() const override { return true; }

  // Moves the content by a distance in canvas units, clamped to its extent.
  void ScrollBy(Vec2 delta);
  // 1: the top of the content shows, 0: the bottom.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float t);

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // none: the scroll area's own rectangle
  bool horizontal = false;
  bool vertical = true;

 private:
  RectTransform* view() const;
  void Clamp();
};

// Clips its subtree's drawing and touches to its rectangle.
class RectMask : public ComponentOf<RectMask> {
 public:
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;
};

}  // namespace platform
