#pragma once
// The toolkit's frame work over every enlisted canvas: layout groups, the draw list for the
// renderer, hit testing of fingers and the routing of touches to the controls they hit.
// Positions are screen pixels, origin at the lower left, y up (as in the draw list).
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/ui_draw_list.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

class World;
class Screen;
class Canvas;
class Graphic;
class Selectable;
class ScrollRect;
class InputField;
class TouchInput;

struct UiHit {
  Node* node = nullptr;              // the topmost graphic that takes touches, if any
  Selectable* control = nullptr;     // the interactable control it belongs to, if any
  ScrollRect* scrollArea = nullptr;  // the interactable scroll area around it, if any
  Canvas* canvas = nullptr;
  explicit operator bool() const { return node != nullptr; }
};

// An interactable control that takes touches, with the part of its graphic that is not clipped
// away (pixels).
struct UiControlBox {
  Node* node = nullptr;
  UiBox pixels;
};

// A control as a screen reader or an overlay of the page meets it: what it is, its label and
// where it is drawn.
struct UiControlView {
  enum class Kind { Button, Toggle, Slider, Field, Other };
  Selectable* control = nullptr;
  Kind kind = Kind::Other;
  std::string label;  // its text (a field's placeholder while empty), else its node's name
  UiBox pixels;       // what its graphics cover, pixels
  bool on = false;    // a toggle's state
  float value = 0.f;  // a slider's value between 0 and 1
  std::string text;   // a field's text
};
struct UiScreenView {
  std::string title;                    // the topmost text named "Title"
  std::vector<UiControlView> controls;  // the interactable controls that a tap can reach, in order
};

class UiSystem {
 public:
  UiSystem(World& world, const Screen& screen);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  const Screen& screen() const { return *screen_; }
  void SetScreen(const Screen& screen) { screen_ = &screen; }

  // Builds the draw list in every frame's render phase, ahead of renderers attached later.
  void Attach();
  // Takes the fingers of the touch input, in the input phase after it has sampled them, and
  // answers its question whether a point is over a control.
  void FollowTouches(TouchInput& touch);
  void Detach();

  // Active root canvases in drawing order.
  std::vector<Canvas*> Canvases() const;
  // Runs every active layout group, innermost first.
  void UpdateLayout();
  // Lays out and returns this frame's drawing (kept until the next call).
  const UiDrawList& BuildDrawList();
  const UiDrawList& drawList() const { return drawList_; }

  UiHit Raycast(Vec2 pixel);
  // Every control a finger could press now, in drawing order, without drawing.
  std::vector<UiControlBox> ControlBoxes();
  // The seam for touch input: a finger here is over an interactable control.
  bool IsOverControl(Vec2 pixel);
  // The centre of a node's rectangle in pixels; false when it is not under an active canvas.
  bool ScreenCenterOf(const Node& node, Vec2& pixel);

  // Touches. A press goes to the control hit; lifting the finger over the same control clicks
  // it; a drag goes to the control when it takes drags, else to the scroll area around it.
  void PointerDown(int finger, Vec2 pixel);
  void PointerMove(int finger, Vec2 pixel);
  void PointerUp(int finger, Vec2 pixel);
  InputField* focusedField() const { return focused_.get(); }
  // What the screen shows to be read and tapped now.
  UiScreenView Describe();

  // Pixels a finger travels before a press becomes a drag.
  float dragThreshold = 12.f;

 private:
  struct Target {
    Graphic* graphic;
    Node* node;
    Canvas* canvas;
    UiBox pixels;
    UiBox clip;
    bool clipped;
  };
  struct Press {
    Weak<Selectable> control;
    Weak<ScrollRect> scrollArea;
    Vec2 start{0.f};
    Vec2 last{0.f};
    bool dragging = false;
    Canvas* canvas = nullptr;
  };
  // The toolkit's components of each node, from the lists they enlisted in; made again only when
  // one of those lists changed.
  struct NodeUi;
  struct Index;
  const NodeUi& Info(const Node& node) const;
  void RefreshIndex() const;
  // This frame's hit targets, in drawing order: the render walk's, or one walk for the frame's
  // first question before it.
  const std::vector<Target>& Targets();
  // No enabled canvas group from the node up to its canvas lets touches through.
  bool Blocks(const Target& t) const;
  // Canvases() into storage kept from frame to frame.
  const std::vector<Canvas*>& RootCanvases() const;
  void Layout(Node& node) const;
  struct WalkState {
    UiBox rect;
    UiTransform toCanvas;
    UiTransform atRest;  // toCanvas without the motions of the nodes above
    float alpha = 1.f;
    UiBox clip;
    bool clipped = false;
    bool blocks = true;
    bool interactable = true;  // no enabled canvas group above (or on) the node forbids it
  };
  void Visit(Canvas& canvas, float k, bool draw, Node& n, WalkState s);
  void Walk(bool draw);
  void Bleed(const UiBox& atRest, float k, UiRect& item) const;
  PointerEvent MakeEvent(int finger, Vec2 pixel, Vec2 previous, const Canvas* canvas) const;
  void Focus(Selectable* control);

  World& world_;
  const Screen* screen_;
  UiDrawList drawList_;
  std::map<int, Press> presses_;
  void OnTouches();

  std::unique_ptr<Index> index_;
  mutable std::vector<Canvas*> canvases_;
  std::vector<Target> targets_;
  long long targetsFrame_ = -1;  // the clock frame targets_ were walked in
  uint64_t targetsKey_ = 0;      // and the index they were walked with

  Weak<InputField> focused_;
  int hook_ = 0;
  TouchInput* touch_ = nullptr;
  int touchHook_ = 0;
  std::map<int, Vec2> followed_;  // fingers of the touch input pressed here, at their last position
};

}  // namespace platform
