/*
 * Turns the world's canvases into a draw list and a list of hit targets in one walk of the node
 * tree, and routes fingers through those targets to controls. An index groups the enlisted
 * components by node; the walk carries transform, clip and group state down from each root canvas.
 * Raycasts, control boxes and the screen description read the targets it leaves, which stay in use
 * until the clock frame or the index changes. Layout groups have to run before the walk, because
 * it reads the rectangles they leave. Touches become a press, moves and a release per finger id.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/touch_input.h"
#include "platform/runtime/small_sort.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

namespace platform {

namespace {
// Multiplied into the colour, alpha included, so an opaque graphic comes out at alpha 0.5.
const Vec4 kDisabledTint(0.78f, 0.78f, 0.78f, 0.5f);

// Boxes that do not meet give an empty box, not an inverted one: x 0..10 with 20..30 yields min 20
// and max 10, and the max is raised to 20.
UiBox Intersect(const UiBox& a, const UiBox& b) {
  UiBox r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  r.max = glm::max(r.max, r.min);
  return r;
}

// Shared edges count as overlap: 0..10 and 10..20 do.
bool Overlaps(const UiBox& a, const UiBox& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}
}  // namespace

// The pointers are not owned; they hold only until one of the component lists changes and
// RefreshIndex fills the entries anew.
struct UiSystem::NodeUi {
  enum class Kind { Image, RawImage, Text, Other };
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  bool mask = false;
  std::vector<CanvasGroup*> groups;
  std::vector<Selectable*> selectables;
  std::vector<VerticalLayoutGroup*> layouts;
  std::vector<std::pair<Graphic*, Kind>> graphics;
};

// Holds references into the world's component lists, so the world has to outlive it.
struct UiSystem::Index {
  explicit Index(World& w)
      : canvases(w.List<Canvas>()),
        groups(w.List<CanvasGroup>()),
        graphics(w.List<Graphic>()),
        selectables(w.List<Selectable>()),
        rects(w.List<RectTransform>()),
        layouts(w.List<VerticalLayoutGroup>()),
        masks(w.List<RectMask>()) {}
  ComponentList<Canvas>& canvases;
  ComponentList<CanvasGroup>& groups;
  ComponentList<Graphic>& graphics;
  ComponentList<Selectable>& selectables;
  ComponentList<RectTransform>& rects;
  ComponentList<VerticalLayoutGroup>& layouts;
  ComponentList<RectMask>& masks;
  // List versions at the last rebuild, in the order in which RefreshIndex gathers them.
  std::array<uint64_t, 7> seen{};
  uint64_t key = 0;  // counts the rebuilds
  std::unordered_map<const Node*, NodeUi> nodes;
  std::vector<Canvas*> roots;  // root canvases in scene order
  // Stands in for nodes that have no entry, so that Info can return a reference without adding
  // one.
  const NodeUi none;
};

UiSystem::UiSystem(World& world, const Screen& screen)
    : world_(world), screen_(&screen), index_(std::make_unique<Index>(world)) {}

UiSystem::~UiSystem() {
  Detach();
}

// Hook id 0 means not attached, so a second call adds no second hook.
void UiSystem::Attach() {
  if (!hook_) hook_ = world_.AddFrameHook(FramePhase::Render, [this] { BuildDrawList(); });
}

// An earlier hook is removed first; otherwise the fingers would be handled twice a frame.
void UiSystem::FollowTouches(TouchInput& touch) {
  if (touchHook_) world_.RemoveFrameHook(touchHook_);
  touch_ = &touch;
  touch.isOverGui = [this](Vec2 p) { return IsOverControl(p); };
  touchHook_ = world_.AddFrameHook(FramePhase::Input, [this] { OnTouches(); });
}

// The hooks and isOverGui capture this object, so they have to go before it does; the destructor
// calls here for that. The world and the followed touch input must still exist then. Ids and
// pointer are reset, so calling again does nothing.
void UiSystem::Detach() {
  if (hook_) world_.RemoveFrameHook(hook_);
  if (touchHook_) world_.RemoveFrameHook(touchHook_);
  if (touch_) touch_->isOverGui = nullptr;
  hook_ = touchHook_ = 0;
  touch_ = nullptr;
}

void UiSystem::OnTouches() {
  if (!touch_) return;
  auto follow = [this](const Finger& f) {
    auto it = followed_.find(f.id);
    if (it == followed_.end()) {
      // The press goes to where the finger first touched, not to where it is now. A finger that
      // started at x 100 and is at 130 when first seen presses what lies at 100, then gets a move
      // of 30 pixels.
      PointerDown(f.id, f.startScreenPosition);
      it = followed_.emplace(f.id, f.startScreenPosition).first;
    }
    if (it->second != f.screenPosition) {
      PointerMove(f.id, f.screenPosition);
      it->second = f.screenPosition;
    }
  };
  for (const Finger& f : touch_->GetFingers()) follow(f);
  // Lifted fingers, also those pressed and lifted between two frames.
  for (const Finger& f : touch_->fingersUp()) {
    // Gives a finger not seen before its press, without which PointerUp would find nothing to
    // release.
    follow(f);
    PointerUp(f.id, f.screenPosition);
    // A finger that comes back with the same id then starts a new press.
    followed_.erase(f.id);
  }
}

// Rebuilds only when one of the seven lists has a new version. The raised key tells Targets that
// the kept targets belong to an older index.
void UiSystem::RefreshIndex() const {
  Index& x = *index_;
  const std::array<uint64_t, 7> now{x.canvases.version(),    x.groups.version(), x.graphics.version(),
                                    x.selectables.version(), x.rects.version(),  x.layouts.version(),
                                    x.masks.version()};
  if (now == x.seen) return;
  x.seen = now;
  ++x.key;
  x.nodes.clear();
  // In scene order, so that each node's parts keep the order of its components.
  for (Graphic* g : x.graphics.InSceneOrder()) {
    // The type is found once per rebuild; Visit relies on it for its static casts.
    const auto kind = dynamic_cast<Text*>(g)       ? NodeUi::Kind::Text
                      : dynamic_cast<Image*>(g)    ? NodeUi::Kind::Image
                      : dynamic_cast<RawImage*>(g) ? NodeUi::Kind::RawImage
                                                   : NodeUi::Kind::Other;
    x.nodes[g->node()].graphics.emplace_back(g, kind);
  }
  for (Selectable* c : x.selectables.InSceneOrder()) x.nodes[c->node()].selectables.push_back(c);
  for (RectTransform* r : x.rects.InSceneOrder()) {
    NodeUi& n = x.nodes[r->node()];
    // The first RectTransform of a node counts, and likewise the first Canvas below.
    if (!n.rect) n.rect = r;
  }
  for (CanvasGroup* g : x.groups.InSceneOrder()) x.nodes[g->node()].groups.push_back(g);
  for (VerticalLayoutGroup* l : x.layouts.InSceneOrder()) x.nodes[l->node()].layouts.push_back(l);
  for (RectMask* m : x.masks.InSceneOrder()) x.nodes[m->node()].mask = true;
  x.roots.clear();
  for (Canvas* c : x.canvases.InSceneOrder()) {
    NodeUi& n = x.nodes[c->node()];
    if (!n.canvas) n.canvas = c;
    // A canvas below another is part of it.
    if (c->isRootCanvas()) x.roots.push_back(c);
  }
}

// Does not refresh the index itself: callers go through RootCanvases or Targets first. The
// reference lasts until the next rebuild.
const UiSystem::NodeUi& UiSystem::Info(const Node& n) const {
  const auto it = index_->nodes.find(&n);
  return it == index_->nodes.end() ? index_->none : it->second;
}

// Returns a copy, since later calls refill the shared vector.
std::vector<Canvas*> UiSystem::Canvases() const {
  return RootCanvases();
}

// Sorted anew on each call, so a changed sortingOrder counts without an index rebuild. The highest
// order comes last and is thus drawn on top. The returned vector is shared: the next call
// overwrites it.
const std::vector<Canvas*>& UiSystem::RootCanvases() const {
  RefreshIndex();
  std::vector<Canvas*>& out = canvases_;
  out.assign(index_->roots.begin(), index_->roots.end());
  SmallStableSort(out.begin(), out.end(),
                  [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return out;
}

// Children go first, so that a group places children whose own groups have already run. An
// inactive node ends the descent for its whole subtree.
void UiSystem::Layout(Node& n) const {
  if (!n.activeSelf()) return;
  for (const auto& c : n.children()) Layout(*c);
  for (VerticalLayoutGroup* g : Info(n).layouts) g->Apply();
}

void UiSystem::UpdateLayout() {
  for (Canvas* c : RootCanvases()) Layout(*c->node());
}

// Decides by the box at rest but moves the edges of the drawn one, both in pixels; atRest comes in
// canvas units and is scaled by k.
void UiSystem::Bleed(const UiBox& atRest, float k, UiRect& item) const {
  // Edges laid out on the safe area's edge (or beyond it) reach on to the screen's; the motion
  // of a sliding screen carries the drawn box along.
  const PixelRect& safe = screen_->safeArea();
  const Vec2 lo = atRest.min * k, hi = atRest.max * k;
  const Vec2 size = screen_->size();
  constexpr float kNear = 1.f;
  // Shifts the edge by its distance at rest instead of setting it to 0, so a moving box keeps its
  // offset. With the safe area starting at x 40, an edge at rest at 40.5 is within the one pixel
  // of slack and moves by 40.5: to 0 at rest, to 200 while the box is slid 200 to the right.
  if (lo.x <= safe.x + kNear) item.min.x -= lo.x;
  if (lo.y <= safe.y + kNear) item.min.y -= lo.y;
  if (hi.x >= safe.x + safe.width - kNear) item.max.x += size.x - hi.x;
  if (hi.y >= safe.y + safe.height - kNear) item.max.y += size.y - hi.y;
}

// The state is passed by value, so what a node adds reaches its descendants but not its siblings.
void UiSystem::Visit(Canvas& canvas, float k, bool draw, Node& n, WalkState s) {
  if (!n.activeSelf()) return;
  const NodeUi& info = Info(n);
  if (&n == canvas.node()) {
    // The canvas node's own transform is not applied; its rectangle is the whole canvas.
    s.rect = UiBox{Vec2(0.f), canvas.size()};
  } else if (const RectTransform* rt = info.rect) {
    // Both transforms need the parent's rectangle, so s.rect is replaced last.
    s.toCanvas = s.toCanvas.Then(rt->ToParent(s.rect));
    s.atRest = s.atRest.Then(rt->ToParentAtRest(s.rect));
    s.rect = rt->LocalRect(s.rect);
  } else {
    const Vec3 lp = n.localPosition();
    const Vec3 ls = n.localScale();
    // A node without a RectTransform moves and scales its children but hands on the rectangle of
    // the node above.
    s.toCanvas = s.toCanvas.Then(UiTransform{Vec2(ls.x, ls.y), Vec2(lp.x, lp.y)});
  }
  for (const CanvasGroup* g : info.groups) {
    if (!g->enabled()) continue;
    // Alphas multiply, so 0.5 inside 0.5 draws at 0.25. The two flags stay false for the whole
    // subtree once a group clears them.
    s.alpha *= g->alpha;
    s.blocks = s.blocks && g->blocksRaycasts;
    s.interactable = s.interactable && g->interactable;
  }
  const UiBox box = s.toCanvas.Apply(s.rect);
  const UiBox pixels{box.min * k, box.max * k};
  if (info.mask) {
    // Nested masks only narrow the clip. It is set before the graphics are handled, so a mask also
    // clips the graphics of its own node.
    s.clip = s.clipped ? Intersect(s.clip, pixels) : pixels;
    s.clipped = true;
  }
  // Wholly clipped away: neither drawn nor hit, though its children may still show.
  const bool shown = !s.clipped || Overlaps(s.clip, pixels);
  const Selectable* sel = info.selectables.empty() ? nullptr : info.selectables.front();
  // What Selectable::tintedGraphic and IsInteractable answer, from what the walk already knows.
  const Graphic* tinted = !sel                    ? nullptr
                          : sel->targetGraphic    ? sel->targetGraphic
                          : info.graphics.empty() ? nullptr
                                                  : info.graphics.front().first;
  const bool interactable = sel && sel->interactable && s.interactable && sel->IsActiveAndEnabled();
  for (const auto& [g, kind] : info.graphics) {
    if (!shown || !g->enabled()) continue;
    // Whether it takes touches is asked when a touch comes: raycastTarget and the groups' blocking.
    targets_.push_back({g, &n, &canvas, pixels, s.clip, s.clipped});
    // The target is already recorded at this point, so a fully transparent graphic or an empty
    // text can still be hit.
    if (!draw) continue;
    Vec4 color = g->color;
    color.w *= s.alpha;
    if (sel && tinted == g && !interactable) color *= kDisabledTint;
    if (color.w <= 0.f) continue;
    if (kind == NodeUi::Kind::Text) {
      const auto* text = static_cast<const Text*>(g);
      if (text->text().empty()) continue;
      UiText& item = drawList_.NextText();
      item.min = pixels.min;
      item.max = pixels.max;
      item.runs = text->runs();
      // Follows the vertical scale: size 20 with k 2 and scale 1.5 gives 60 pixels.
      item.fontSize = text->fontSize * k * s.toCanvas.scale.y;
      item.color = color;
      item.align = text->align;
      item.verticalAlign = text->verticalAlign;
      item.wrap = text->wrap;
      item.clipped = s.clipped;
      item.clipMin = s.clip.min;
      item.clipMax = s.clip.max;
    } else {
      UiRect& item = drawList_.NextRect();
      item.min = pixels.min;
      item.max = pixels.max;
      item.color = color;
      if (kind == NodeUi::Kind::Image) {
        const auto* image = static_cast<const Image*>(g);
        if (const Sprite* sprite = image->sprite) item.texture = sprite->texture();
        if (image->bleed) Bleed(s.atRest.Apply(s.rect), k, item);
      } else if (kind == NodeUi::Kind::RawImage) {
        const auto* raw = static_cast<const RawImage*>(g);
        item.texture = raw->texture;
        item.uvMin = raw->uvMin;
        item.uvMax = raw->uvMax;
        if (raw->bleed) Bleed(s.atRest.Apply(s.rect), k, item);
      }
      if (info.rect) {
        // A turned node (its roll about the axis into the screen) turns its own pictures about
        // its pivot; the layout of its children does not follow.
        const Vec3 across = n.localRotation() * Vec3(1.f, 0.f, 0.f);
        // The angle of the turned x axis: a quarter turn about z sends it to (0, 1), which gives
        // 90 degrees. Tiny angles leave the item unrotated.
        const float roll = glm::degrees(std::atan2(across.y, across.x));
        if (std::abs(roll) > 1e-3f) {
          item.rotation = roll;
          item.pivot = s.toCanvas.Apply(Vec2(0.f)) * k;
        }
      }
      item.clipped = s.clipped;
      item.clipMin = s.clip.min;
      item.clipMax = s.clip.max;
    }
  }
  // Children come after the node's own graphics, so they are drawn over them and Raycast, which
  // reads backwards, finds them first.
  for (size_t i = 0; i < n.childCount(); ++i) Visit(canvas, k, draw, *n.child(i), s);
}

// Refills targets_ in either mode, so references into the earlier targets no longer hold
// afterwards. Only a drawing walk touches the draw list.
void UiSystem::Walk(bool draw) {
  if (draw) drawList_.Begin();
  targets_.clear();
  for (Canvas* canvas : RootCanvases()) {
    // Has to come before scaleFactor is read below.
    if (!canvas->screen()) canvas->SetScreen(screen_);
    WalkState start;
    // Groups above the canvas count for its controls too.
    for (const Node* n = canvas->node()->parent(); n; n = n->parent())
      for (const CanvasGroup* g : Info(*n).groups)
        if (g->enabled() && !g->interactable) start.interactable = false;
    Visit(*canvas, canvas->scaleFactor(), draw, *canvas->node(), start);
  }
  // Marks what the targets were made from, for Targets to compare.
  targetsFrame_ = world_.clock().frameCount;
  targetsKey_ = index_->key;
  if (draw) drawList_.End();
}

// The walk also renews the hit targets, so questions later in the same frame need no walk of their
// own unless the index changes.
const UiDrawList& UiSystem::BuildDrawList() {
  UpdateLayout();
  Walk(true);
  return drawList_;
}

// The index is refreshed first so that the key compared is current. A component enlisted in
// mid-frame causes a new walk; a change that alters neither frame nor key keeps the boxes of the
// last one.
const std::vector<UiSystem::Target>& UiSystem::Targets() {
  RefreshIndex();
  if (targetsFrame_ != world_.clock().frameCount || targetsKey_ != index_->key) {
    UpdateLayout();
    Walk(false);
  }
  return targets_;
}

// Read from the live components and not from the walk, so a flag changed after the walk counts at
// once. Groups above the target's canvas are not asked.
bool UiSystem::Blocks(const Target& t) const {
  if (!t.graphic->raycastTarget) return false;
  for (const Node* n = t.node; n; n = n->parent()) {
    for (const CanvasGroup* g : Info(*n).groups)
      if (g->enabled() && !g->blocksRaycasts) return false;
    if (n == t.canvas->node()) break;
  }
  return true;
}

// Counts only graphics on the control's own node, not those of its children. A node with two such
// graphics gives two boxes.
std::vector<UiControlBox> UiSystem::ControlBoxes() {
  std::vector<UiControlBox> out;
  for (const Target& t : Targets()) {
    if (!Blocks(t)) continue;
    const auto& selectables = Info(*t.node).selectables;
    if (selectables.empty() || !selectables.front()->IsInteractable()) continue;
    const UiBox box = t.clipped ? Intersect(t.pixels, t.clip) : t.pixels;
    // Drops boxes that clipping left without area.
    if (box.max.x <= box.min.x || box.max.y <= box.min.y) continue;
    out.push_back({t.node, box});
  }
  return out;
}

UiHit UiSystem::Raycast(Vec2 pixel) {
  const std::vector<Target>& targets = Targets();
  UiHit hit;
  // Backwards, because the last target drawn lies on top.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (!it->pixels.Contains(pixel) || (it->clipped && !it->clip.Contains(pixel)) || !Blocks(*it)) continue;
    hit.node = it->node;
    hit.canvas = it->canvas;
    break;
  }
  if (!hit.node) return hit;
  // The nearest control above the graphic owns the touch; a control that is not interactable
  // swallows it. A scroll area further up still takes drags.
  bool owned = false;
  for (Node* n = hit.node; n; n = n->parent()) {
    for (Selectable* s : Info(*n).selectables) {
      if (!owned) {
        owned = true;
        if (s->IsInteractable()) hit.control = s;
      }
      // Checked on the owning node too, so an interactable scroll area hit directly is both
      // control and scrollArea. PointerUp compares the two to tell scrolling from clicking.
      if (auto* scroll = dynamic_cast<ScrollRect*>(s); scroll && !hit.scrollArea && scroll->IsInteractable())
        hit.scrollArea = scroll;
    }
    if (n == hit.canvas->node()) break;
  }
  return hit;
}

// Joins the boxes of each control's graphics, drops controls whose centre a tap would not reach,
// then fills in kind, label and state.
UiScreenView UiSystem::Describe() {
  std::vector<Target> targets;
  for (const Target& t : Targets())
    if (Blocks(t)) targets.push_back(t);
  UiScreenView view;
  // The control that owns a touch on a graphic's node, as Raycast finds it.
  // A scroll area is no control of its own: its rows are.
  auto owner = [this](Node* node, Canvas* canvas) -> Selectable* {
    for (Node* n = node; n; n = n->parent()) {
      const auto& selectables = Info(*n).selectables;
      if (!selectables.empty()) {
        // The first control on the way up decides, even when the answer is null: a disabled button
        // inside an enabled one does not pass the touch on.
        Selectable* s = selectables.front();
        return s->IsInteractable() && !dynamic_cast<ScrollRect*>(s) ? s : nullptr;
      }
      if (n == canvas->node()) break;
    }
    return nullptr;
  };
  // Runs parallel to targets, index for index; the reachability test below relies on that.
  std::vector<Selectable*> owners(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) owners[i] = owner(targets[i].node, targets[i].canvas);
  for (size_t i = 0; i < targets.size(); ++i) {
    Selectable* control = owners[i];
    if (!control) continue;
    auto known = std::find_if(view.controls.begin(), view.controls.end(),
                              [&](const UiControlView& c) { return c.control == control; });
    UiBox box = targets[i].pixels;
    if (targets[i].clipped) box = Intersect(box, targets[i].clip);
    if (known != view.controls.end()) {
      // Grows the box to hold both: a background over x 0..100 and a label over 90..120 give
      // 0..120.
      known->pixels = {glm::min(known->pixels.min, box.min), glm::max(known->pixels.max, box.max)};
      continue;
    }
    UiControlView c;
    c.control = control;
    c.pixels = box;
    view.controls.push_back(c);
  }
  // A control counts when a tap at its centre reaches it (not one under a dialog).
  std::erase_if(view.controls, [&](const UiControlView& c) {
    // The topmost target at the centre decides. A plain panel has a null owner, which differs from
    // the control as well, so it hides what it covers. A control is also dropped when its centre
    // falls between its graphics: parts at 0..10 and 90..100 have their centre at 50, in neither.
    const Vec2 at = c.pixels.center();
    for (size_t i = targets.size(); i-- > 0;) {
      const Target& t = targets[i];
      if (!t.pixels.Contains(at) || (t.clipped && !t.clip.Contains(at))) continue;
      return owners[i] != c.control;
    }
    return true;
  });
  // Skips empty texts, so an empty first label does not hide a later one.
  auto firstText = [](const Node& node, bool hidden = false) -> std::string {
    for (const Text* t : node.GetComponentsInChildren<Text>(hidden)) {
      std::string plain = t->plainText();
      if (!plain.empty()) return plain;
    }
    return {};
  };
  for (UiControlView& c : view.controls) {
    Selectable* s = c.control;
    if (auto* field = dynamic_cast<InputField*>(s)) {
      c.kind = UiControlView::Kind::Field;
      // Named by its placeholder, shown or not: the text typed is no name.
      c.label = field->placeholder ? firstText(*field->placeholder, true) : std::string();
      c.text = field->text();
    } else if (auto* toggle = dynamic_cast<Toggle*>(s)) {
      c.kind = UiControlView::Kind::Toggle;
      c.on = toggle->isOn();
    } else if (auto* slider = dynamic_cast<Slider*>(s)) {
      c.kind = UiControlView::Kind::Slider;
      c.value = slider->normalizedValue();
    } else if (dynamic_cast<Button*>(s)) {
      c.kind = UiControlView::Kind::Button;
    }
    // Fields are left out, so that typed text does not become the label; they fall through to the
    // node's name.
    if (c.label.empty() && c.kind != UiControlView::Kind::Field) c.label = firstText(*s->node());
    if (c.label.empty()) c.label = s->node()->name();
  }
  // The title of the topmost canvas that has one (texts take no touches: not among the targets).
  for (Canvas* canvas : RootCanvases())
    for (const Text* t : canvas->node()->GetComponentsInChildren<Text>(false))
      if (t->node()->name() == "Title" && t->enabled() && !t->plainText().empty())
        view.title = t->plainText();
  // Canvases were visited in drawing order and each match replaced the one before, so the title on
  // top remains.
  return view;
}

// False over a control that is not interactable, though Raycast still reports a node there.
bool UiSystem::IsOverControl(Vec2 pixel) {
  return Raycast(pixel).control != nullptr;
}

// Leaves `pixel` untouched when it returns false. Layout runs first so that the centre is current.
bool UiSystem::ScreenCenterOf(const Node& node, Vec2& pixel) {
  UpdateLayout();
  UiBox local;
  UiTransform t;
  if (!node.activeInHierarchy() || !ResolveUiLayout(node, local, t)) return false;
  const Node* c = &node;
  while (c && !(c->GetComponent<Canvas>() && c->GetComponent<Canvas>()->isRootCanvas())) c = c->parent();
  Canvas* canvas = c->GetComponent<Canvas>();
  if (!canvas->screen()) canvas->SetScreen(screen_);
  // From canvas units to pixels: a centre at (100, 50) with scale factor 2 gives (200, 100).
  pixel = t.Apply(local).center() * canvas->scaleFactor();
  return true;
}

// Position and movement are also given in canvas units: from pixel 300 to 320 at scale factor 2 is
// a movement of 10. Without a canvas, units are pixels.
PointerEvent UiSystem::MakeEvent(int finger, Vec2 pixel, Vec2 previous, const Canvas* canvas) const {
  const float k = canvas ? canvas->scaleFactor() : 1.f;
  return PointerEvent{finger, pixel, pixel / k, (pixel - previous) / k};
}

// Called after the click, since only a field that the click left focused is remembered. The former
// field is deactivated unless it is the one clicked.
void UiSystem::Focus(Selectable* control) {
  InputField* current = focused_.get();
  auto* field = dynamic_cast<InputField*>(control);
  if (current && current != field) current->DeactivateInputField();
  focused_ = Weak<InputField>(field && field->isFocused() ? field : nullptr);
}

void UiSystem::PointerDown(int finger, Vec2 pixel) {
  const UiHit hit = Raycast(pixel);
  Press p;
  // Held weakly, because the control may go away while the finger is down; the later steps test
  // for null.
  p.control = Weak<Selectable>(hit.control);
  p.scrollArea = Weak<ScrollRect>(hit.scrollArea);
  p.start = p.last = pixel;
  p.canvas = hit.canvas;
  // Touching anything else ends the editing of a focused field.
  if (InputField* f = focused_.get(); f && f != hit.control) {
    f->DeactivateInputField();
    focused_ = {};
  }
  // One entry per finger, so several fingers press independently. It is stored before the
  // control's handler runs.
  presses_[finger] = p;
  if (hit.control) hit.control->OnPointerDown(MakeEvent(finger, pixel, pixel, hit.canvas));
}

void UiSystem::PointerMove(int finger, Vec2 pixel) {
  auto it = presses_.find(finger);
  if (it == presses_.end()) return;
  Press& p = it->second;
  // Measured from the start of the press, not from the last move, and strictly greater: at the
  // default threshold, 12 pixels is still a press and 13 a drag. Once dragging, the press stays a
  // drag even if the finger returns.
  if (!p.dragging && glm::length(pixel - p.start) > dragThreshold) {
    p.dragging = true;
    Selectable* c = p.control.get();
    // The scroll area takes over the press for good, so the button first touched is not clicked on
    // release. Without a scroll area, nothing receives the drag or the release.
    if (!c || !c->handlesDrag()) p.control = Weak<Selectable>(p.scrollArea.get());
  }
  if (p.dragging) {
    if (Selectable* c = p.control.get()) c->OnDrag(MakeEvent(finger, pixel, p.last, p.canvas));
  }
  // Updated before dragging starts too, so the first drag event carries only the latest step: two
  // moves of 8 pixels begin a drag at 16 in total, with a movement of 8.
  p.last = pixel;
}

void UiSystem::PointerUp(int finger, Vec2 pixel) {
  auto it = presses_.find(finger);
  if (it == presses_.end()) return;
  // Copied and erased before any handler runs, so a handler that changes the presses cannot
  // invalidate what is read here.
  Press p = it->second;
  presses_.erase(it);
  Selectable* c = p.control.get();
  if (!c) return;
  const PointerEvent e = MakeEvent(finger, pixel, p.last, p.canvas);
  c->OnPointerUp(e);
  // A click needs the finger to end over the control it pressed, without having scrolled.
  if (p.dragging && c == p.scrollArea.get()) return;
  // Asked after OnPointerUp, so the index and clock are compared again in case its handler changed
  // the screen.
  if (Raycast(pixel).control != c) return;
  // The click comes before Focus, which reads the isFocused state that the click leaves.
  c->OnPointerClick(e);
  Focus(c);
}

}  // namespace platform
