/*
 * Turns touches on a photo into up to four marks and places the picture, handles, edges and
 * magnifier to match. SetPhoto must come first, since Layout does nothing without a texture.
 * Pointer events then change the marks or the viewport, Pinch applies the movement of two fingers,
 * and Layout rebuilds the node positions from that state. Marks are held in source photo pixels,
 * touches in canvas units, and the viewport converts between them.
 */
#include "screens/photo_marks_view.h"

#include <algorithm>
#include <cmath>

#include "platform/content/load_context.h"
#include "platform/photo/photo.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace parvel {

using platform::Vec2;

// Copies the settings and node references only: marks, touches, texture and event listeners start
// empty. The copied pointers still name the source's nodes until Remap has passed over them.
PhotoMarksView::PhotoMarksView(const PhotoMarksView& o)
    : ComponentOf(o),
      grabRadius(o.grabRadius),
      magnification(o.magnification),
      _image(o._image),
      _handles(o._handles),
      _edges(o._edges),
      _magnifier(o._magnifier),
      _lens(o._lens) {}

void PhotoMarksView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  LoadSelectable(j, ctx);
  ctx.ComponentRef(j, "_image", _image);
  ctx.ComponentRef(j, "_lens", _lens);
  ctx.NodeRef(j, "_magnifier", _magnifier);
  for (const char* field : {"_handles", "_edges"}) {
    auto& out = std::string(field) == "_handles" ? _handles : _edges;
    const auto paths = ctx.Required<std::vector<std::string>>(j, field);
    if (paths.size() != 4) ctx.Fail(field, "needs four paths, one per mark");
    out.assign(4, nullptr);
    for (size_t i = 0; i < 4; ++i) {
      // Each path is looked up under an indexed name such as _handles[2].
      const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
      ctx.NodeRef(nlohmann::json{{name, paths[i]}}, name, out[i]);
    }
  }
  grabRadius = ctx.Optional<float>(j, "grabRadius", grabRadius);
  magnification = ctx.Optional<float>(j, "magnification", magnification);
}

void PhotoMarksView::Remap(platform::Remapper& r) {
  Selectable::Remap(r);
  r(_image);
  r(_lens);
  r(_magnifier);
  for (auto*& n : _handles) r(n);
  for (auto*& n : _edges) r(n);
}

void PhotoMarksView::SetPhoto(const platform::Photo& photo) {
  texture_ = std::make_shared<platform::Texture>();
  texture_->name = "Photo";
  texture_->width = photo.width;
  texture_->height = photo.height;
  texture_->rgba = photo.rgba;
  // Near the photo's border the lens asks for uv outside 0..1; clamping repeats the edge pixels
  // there instead of wrapping round to the opposite side.
  texture_->SetWrap(platform::TextureWrap::Clamp);
  // The texture may hold a cropped or scaled copy of the source. With offset x 100, scale 0.5 and
  // a drawn width of 1000 it covers source pixels 100 to 2100.
  drawnOffset_ = glm::dvec2(photo.offset);
  drawnScale_ = photo.scale > 0.0 ? photo.scale : 1.0;
  drawnSize_ = glm::dvec2(std::max(photo.width, 1), std::max(photo.height, 1));
  // A new viewport, because PhotoViewport::SetPhoto keeps the old zoom and pan when the next photo
  // has the same size.
  viewport_ = PhotoViewport{};
  viewport_.SetPhoto(photo.sourceWidth, photo.sourceHeight);
  if (_image) _image->texture = texture_;
  if (_lens) _lens->texture = texture_;
  ClearMarks();
  Layout();
}

// Places without a mark stay (0, 0), so check complete() before using the result as a quad.
std::array<glm::dvec2, 4> PhotoMarksView::quad() const {
  std::array<glm::dvec2, 4> q{};
  for (size_t i = 0; i < q.size() && i < marks_.size(); ++i) q[i] = marks_[i];
  return q;
}

void PhotoMarksView::RemoveLastMark() {
  if (marks_.empty()) return;
  marks_.pop_back();
  // The grabbed index may name the mark just removed, and Layout would read past the end with it.
  grabbed_.reset();
  Layout();
  onMarksChanged.Raise();
}

void PhotoMarksView::ClearMarks() {
  const bool had = !marks_.empty();
  marks_.clear();
  grabbed_.reset();
  // A finger still down is forgotten: its later drag and release find no entry and do nothing
  // until it is pressed again.
  touches_.clear();
  if (had) onMarksChanged.Raise();
}

float PhotoMarksView::CanvasScale() const {
  return RootCanvasScale(*node());
}

Vec2 PhotoMarksView::PhotoToScreen(const glm::dvec2& p) const {
  return viewport_.PhotoToCanvas(p) * CanvasScale();
}

glm::dvec2 PhotoMarksView::ScreenToPhoto(Vec2 pixel) const {
  return viewport_.CanvasToPhoto(pixel / CanvasScale());
}

bool PhotoMarksView::magnifierShown() const {
  return _magnifier && _magnifier->activeSelf();
}

// Distances are in canvas units, so the reach feels the same at any zoom. The radius itself counts
// as near, and of two marks equally far the later one wins.
std::optional<size_t> PhotoMarksView::MarkNear(Vec2 canvas) const {
  std::optional<size_t> best;
  float nearest = grabRadius;
  for (size_t i = 0; i < marks_.size(); ++i) {
    const float d = glm::distance(viewport_.PhotoToCanvas(marks_[i]), canvas);
    if (d <= nearest) {
      nearest = d;
      best = i;
    }
  }
  return best;
}

void PhotoMarksView::OnPointerDown(const platform::PointerEvent& e) {
  if (!IsInteractable()) return;
  touches_[e.fingerId] = Touch{e.canvasPosition, e.canvasPosition, false};
  if (touches_.size() == 1) {
    pinched_ = false;
    grabbed_ = MarkNear(e.canvasPosition);
    // Keeps the mark from jumping under the finger: with the mark at x 200 and the press at 230
    // the offset is -30, so a drag to 250 puts the mark at 220.
    if (grabbed_) grabOffset_ = viewport_.PhotoToCanvas(marks_[*grabbed_]) - e.canvasPosition;
  } else {
    // A second finger: the photo moves, no mark does.
    pinched_ = true;
    grabbed_.reset();
  }
  Layout();
}

void PhotoMarksView::OnDrag(const platform::PointerEvent& e) {
  auto it = touches_.find(e.fingerId);
  if (it == touches_.end()) return;
  const Vec2 before = it->second.at, now = e.canvasPosition;
  it->second.at = now;
  it->second.moved = true;
  // Two fingers move the photo once a frame, when both have been followed.
  if (touches_.size() >= 2) return;
  if (grabbed_) {
    marks_[*grabbed_] = viewport_.ClampToPhoto(viewport_.CanvasToPhoto(now + grabOffset_));
    onMarksChanged.Raise();
  } else if (!pinched_) {
    viewport_.Pan(now - before);
  }
  // Kept up to date also for the finger left over after a pinch, which moves nothing. A second
  // finger joining it then starts from here, without a jump.
  it->second.applied = now;
  Layout();
}

// Needs at least two touches, which both callers check. Only the first two by finger id steer the
// photo.
void PhotoMarksView::Pinch() {
  // Both fingers at once, from where they were when the photo last moved: the photo point
  // between them stays between them.
  Touch& a = touches_.begin()->second;
  Touch& b = std::next(touches_.begin())->second;
  const float was = glm::distance(a.applied, b.applied), is = glm::distance(a.at, b.at);
  const Vec2 centreBefore = (a.applied + b.applied) * 0.5f, centreNow = (a.at + b.at) * 0.5f;
  // Fingers that go from 100 to 150 units apart zoom by 1.5. Distances of a unit or less are left
  // out, as the ratio would explode.
  if (was > 1.f && is > 1.f) viewport_.ZoomAbout(centreBefore, is / was);
  viewport_.Pan(centreNow - centreBefore);
  // Marks the movement as used up, so a second call in the same frame gives factor 1 and no pan.
  for (auto& [id, t] : touches_) t.applied = t.at;
  Layout();
}

void PhotoMarksView::OnPointerUp(const platform::PointerEvent& e) {
  auto it = touches_.find(e.fingerId);
  if (it == touches_.end()) return;
  // Applies what the fingers moved since the last frame while both entries still exist.
  if (touches_.size() >= 2) Pinch();
  const Touch touch = it->second;
  touches_.erase(it);
  // A finger that did not move taps, also beside a mark: marks may lie close together.
  const bool tap = touches_.empty() && !pinched_ && !touch.moved;
  if (touches_.empty()) grabbed_.reset();
  if (tap && IsInteractable() && marks_.size() < 4) {
    const glm::dvec2 p = viewport_.CanvasToPhoto(e.canvasPosition);
    if (viewport_.Inside(p)) {
      marks_.push_back(p);
      onMarksChanged.Raise();
    }
  }
  Layout();
}

// Laying out each frame also picks up a change of this view's own rectangle, as when the panel
// below it changes.
void PhotoMarksView::LateUpdate() {
  if (touches_.size() >= 2) Pinch();
  Layout();
}

// Anchors the node to its parent's lower left corner, so that a canvas position minus that corner
// is its anchored position.
void PhotoMarksView::PlaceNode(platform::Node* n, Vec2 canvas) const {
  auto* rect = n ? n->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect || !n->parent()) return;
  const auto* parent = n->parent()->GetComponent<platform::RectTransform>();
  const Vec2 origin = parent ? parent->CanvasRect().min : Vec2(0.f);
  rect->SetAnchorMin(Vec2(0.f));
  rect->SetAnchorMax(Vec2(0.f));
  rect->SetAnchoredPosition(canvas - origin);
}

// Stretches the edge to the distance and turns it about its middle, keeping its thickness. From
// (0, 0) to (30, 40) it is 50 long, centred on (15, 20).
void PhotoMarksView::PlaceEdge(platform::Node* edge, Vec2 a, Vec2 b) const {
  auto* rect = edge ? edge->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return;
  PlaceNode(edge, (a + b) * 0.5f);
  rect->SetSizeDelta(Vec2(glm::distance(a, b), rect->sizeDelta().y));
  const float roll = std::atan2(b.y - a.y, b.x - a.x);
  edge->SetLocalRotation(glm::angleAxis(roll, platform::Vec3(0.f, 0.f, 1.f)));
}

Vec2 PhotoMarksView::PhotoUv(const glm::dvec2& p) const {
  const glm::dvec2 drawn = (p - drawnOffset_) * drawnScale_;
  // Photo y runs down and v runs up: row 100 of 400 gives v 0.75.
  return Vec2(static_cast<float>(drawn.x / drawnSize_.x), static_cast<float>(1.0 - drawn.y / drawnSize_.y));
}

void PhotoMarksView::Layout() {
  auto* rect = GetComponent<platform::RectTransform>();
  if (!rect || !texture_) return;
  viewport_.SetArea(rect->CanvasRect());
  if (_image) {
    // The drawn pixels cover the photo from drawnOffset on.
    const glm::dvec2 lo = drawnOffset_, hi = drawnOffset_ + drawnSize_ / drawnScale_;
    // The larger photo y is the lower edge on the canvas, hence hi.y in the lower left corner.
    const Vec2 a = viewport_.PhotoToCanvas({lo.x, hi.y}), b = viewport_.PhotoToCanvas({hi.x, lo.y});
    PlaceNode(_image->node(), (a + b) * 0.5f);
    if (auto* r = _image->GetComponent<platform::RectTransform>()) r->SetSizeDelta(b - a);
  }
  for (size_t i = 0; i < _handles.size(); ++i) {
    const bool placed = i < marks_.size();
    if (_handles[i]) _handles[i]->SetActive(placed);
    if (placed) PlaceNode(_handles[i], viewport_.PhotoToCanvas(marks_[i]));
  }
  // The quad through the marks: each edge to the next mark, the fourth closing it.
  for (size_t i = 0; i < _edges.size(); ++i) {
    const size_t j = (i + 1) % 4;
    // With three marks only the first two edges show. The closing edge has j = 0, which is below
    // the size from the first mark on, so it must wait for all four or marks_[3] would not exist.
    const bool shown = j < marks_.size() && (j != 0 || marks_.size() == 4);
    if (_edges[i]) _edges[i]->SetActive(shown);
    if (shown) PlaceEdge(_edges[i], viewport_.PhotoToCanvas(marks_[i]), viewport_.PhotoToCanvas(marks_[j]));
  }
  PlaceMagnifier();
}

void PhotoMarksView::PlaceMagnifier() {
  if (!_magnifier) return;
  const bool shown = touches_.size() == 1 && !pinched_;
  _magnifier->SetActive(shown);
  if (!shown) return;
  const Touch& touch = touches_.begin()->second;
  // What the finger aims at: the mark it drags, or the point under it.
  const Vec2 aim = grabbed_ ? viewport_.PhotoToCanvas(marks_[*grabbed_]) : touch.at;
  const glm::dvec2 p = viewport_.CanvasToPhoto(aim);
  auto* rect = _magnifier->GetComponent<platform::RectTransform>();
  const auto* parent =
      _magnifier->parent() ? _magnifier->parent()->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect || !parent) return;
  const Vec2 size = rect->sizeDelta();
  const platform::UiBox room = parent->CanvasRect();
  // Above the finger, or below it where the top has no room; never under the finger itself.
  const float lift = size.y * 0.5f + grabRadius + 40.f;
  Vec2 at(touch.at.x, touch.at.y + lift);
  if (at.y + size.y * 0.5f > room.max.y) at.y = touch.at.y - lift;
  // std::clamp needs its lower bound not above the upper one; in a parent narrower than the
  // magnifier both become the left limit.
  at.x = std::clamp(at.x, room.min.x + size.x * 0.5f,
                    std::max(room.min.x + size.x * 0.5f, room.max.x - size.x * 0.5f));
  PlaceNode(_magnifier, at);
  if (_lens) {
    const auto* lensRect = _lens->GetComponent<platform::RectTransform>();
    const Vec2 lensSize = lensRect ? lensRect->sizeDelta() : size;
    // At scale 0.5 and magnification 3 a photo pixel takes 1.5 units, so a lens 300 wide shows 200
    // pixels.
    const double photoPerUnit = 1.0 / (viewport_.scale() * magnification);
    const glm::dvec2 half = glm::dvec2(lensSize) * 0.5 * photoPerUnit;
    _lens->uvMin = PhotoUv({p.x - half.x, p.y + half.y});
    _lens->uvMax = PhotoUv({p.x + half.x, p.y - half.y});
  }
}

}  // namespace parvel
