/*
 * Turns WebXR frames into a camera pose, a tracking state and plane changes. Update consumes the
 * pending frame once and sends it down one of two paths: TakeDetected compares the browser's
 * planes with the previous set, while TakeHits builds planes from hit tests when the browser lists
 * none. Both add to changes_, which gathers over several updates until TakePlaneChanges hands it
 * out.
 */
#include "platform/ar/webxr_provider.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A detected plane in the scene's frame: the rectangle round its outline.
std::optional<BoundedPlane> FromDetected(const WebXrPlane& xr) {
  if (xr.polygon.empty()) return std::nullopt;
  // Starts inside out, so the first point sets both corners.
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (const Vec2& v : xr.polygon) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return std::nullopt;
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  const Pose pose = FromWebXr(xr.pose);
  if (!math::IsFinite(pose.position)) return std::nullopt;
  BoundedPlane p;
  // The second half is the page's own number, so a plane keeps its id from frame to frame.
  p.trackableId = {0xD37EC7ED00000000ull, xr.id};
  // An outline from x -1 to 3 and z 0 to 2 has centre (1, 1), which moves the pose by (1, 0, -1)
  // in its own axes and gives extents (2, 1).
  const Vec2 centre = 0.5f * (lo + hi);
  // The outline's z is mirrored with the frame.
  p.pose = {pose.position + pose.rotation * Vec3(centre.x, 0.f, -centre.y), pose.rotation};
  p.extents = 0.5f * (hi - lo);
  const float upness = glm::dot(pose.up(), math::kUp);
  p.alignment = xr.vertical    ? PlaneAlignment::Vertical
                : upness > 0.f ? PlaneAlignment::HorizontalUp
                               : PlaneAlignment::HorizontalDown;
  return p;
}

// Exact on purpose of reporting: any difference counts as an update, and an unchanged plane is not
// reported again.
bool Same(const BoundedPlane& a, const BoundedPlane& b) {
  return a.pose.position == b.pose.position && a.pose.rotation == b.pose.rotation && a.extents == b.extents &&
         a.alignment == b.alignment;
}
}  // namespace

// Changes not yet taken are dropped without removals being reported; the camera pose and state
// keep their last values.
void WebXrProvider::Reset() {
  changes_ = {};
  hitPlanes_.Clear();
  detected_.clear();
  lastHitPlane_ = {};
  pending_.reset();
}

void WebXrProvider::Update(float /*deltaTime*/, const ARViewParams& /*view*/) {
  // Without a new frame the last pose and state stand.
  if (!running_ || !pending_) return;
  const WebXrFrame frame = std::move(*pending_);
  pending_.reset();
  // When tracking is lost the camera keeps its last pose, and known planes are neither changed nor
  // removed.
  if (!frame.viewer) {
    state_ = TrackingState::None;
    return;
  }
  camera_ = FromWebXr(*frame.viewer);
  state_ = frame.emulatedPosition ? TrackingState::Limited : TrackingState::Tracking;
  // An empty list still takes the first path, where it removes the planes known so far.
  if (frame.planes)
    TakeDetected(*frame.planes);
  else
    TakeHits(frame.hits);
}

void WebXrProvider::TakeDetected(const std::vector<WebXrPlane>& planes) {
  std::unordered_map<uint32_t, BoundedPlane> now;
  for (const WebXrPlane& xr : planes) {
    const std::optional<BoundedPlane> p = FromDetected(xr);
    // The first entry with a given number wins. A plane that cannot be converted is left out of
    // the new set and so counts as gone below.
    if (!p || now.count(xr.id)) continue;
    now.emplace(xr.id, *p);
    const auto was = detected_.find(xr.id);
    if (was == detected_.end())
      changes_.added.push_back(*p);
    else if (!Same(was->second, *p))
      changes_.updated.push_back(*p);
  }
  for (const auto& [xrId, plane] : detected_) {
    if (now.count(xrId)) continue;
    const TrackableId gone = plane.trackableId;
    changes_.removed.push_back(gone);
    // Added and gone again before anyone took the changes: nobody heard of it.
    std::erase_if(changes_.added, [gone](const BoundedPlane& a) { return a.trackableId == gone; });
    std::erase_if(changes_.updated, [gone](const BoundedPlane& a) { return a.trackableId == gone; });
  }
  // Replaced only after both comparisons, which need the old set.
  detected_ = std::move(now);
  lastHitPlane_ = {};
}

void WebXrProvider::TakeHits(const std::vector<WebXrPose>& hits) {
  lastHitPlane_ = {};
  // The nearest hit is what the screen centre shows.
  for (const WebXrPose& h : hits) {
    const TrackableId id = hitPlanes_.Add(FromWebXr(h), changes_);
    // Keeps the first id that is not zero; a hit that gives none leaves the place to the next.
    if (lastHitPlane_.IsZero()) lastHitPlane_ = id;
  }
}

// The returned reference shows this batch until the next call overwrites it.
const PlaneChanges& WebXrProvider::TakePlaneChanges() {
  taken_ = std::move(changes_);
  changes_ = {};
  return taken_;
}

}  // namespace platform
