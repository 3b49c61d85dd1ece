/*
 * Casts a ray against the tracked planes and lists the hits nearest first. The screen version
 * makes a ray through the camera and hands it to the world version. Both empty the list at the
 * start, so a false result leaves no old hits.
 */
#include "platform/ar/ar_raycast_manager.h"

#include <algorithm>

#include "platform/ar/ar_plane_manager.h"
#include "platform/di/container.h"
#include "platform/render/camera.h"
#include "platform/runtime/small_sort.h"
#include "platform/runtime/world.h"

namespace platform {

void ARRaycastManager::Inject(Container& c) {
  // A value already set is kept.
  if (!planes_) planes_ = c.TryResolve<ARPlaneManager>();
  if (!camera_) camera_ = c.TryResolve<Camera>();
}

ARPlaneManager* ARRaycastManager::planes() const {
  if (planes_) return planes_;
  if (World* w = world()) return w->ContainerOf(*node())->TryResolve<ARPlaneManager>();
  return nullptr;
}

bool ARRaycastManager::Raycast(const Ray& rayIn, std::vector<ARRaycastHit>& hits, TrackableType types) const {
  hits.clear();
  ARPlaneManager* pm = planes();
  const float len = glm::length(rayIn.direction);
  // Written as a negated comparison so that a NaN length is refused too.
  if (!pm || !(len > 1e-12f) || !math::IsFinite(rayIn.origin)) return false;
  // With a unit direction, enter is a true distance; with a length of 2, a plane 3 units ahead
  // would be met at 1.5.
  const Ray ray{rayIn.origin, rayIn.direction / len};
  const bool bounded = HasAny(types, TrackableType::PlaneWithinBounds | TrackableType::PlaneWithinPolygon);
  const bool infinite = HasAny(types, TrackableType::PlaneWithinInfinity);
  for (ARPlane* plane : pm->trackables()) {
    float enter = 0.f;
    if (!plane->infinitePlane().Raycast(ray, enter)) continue;
    const Vec3 point = ray.GetPoint(enter);
    TrackableType hitType = TrackableType::None;
    if (bounded && plane->ContainsInBounds(point)) {
      // Both bounded types use the same rectangle test; when both are asked for, the hit is
      // reported as PlaneWithinBounds.
      hitType = HasAny(types, TrackableType::PlaneWithinBounds) ? TrackableType::PlaneWithinBounds
                                                                : TrackableType::PlaneWithinPolygon;
    } else if (infinite) {
      hitType = TrackableType::PlaneWithinInfinity;
    } else {
      continue;
    }
    hits.push_back({plane->trackableId(), {point, plane->pose().rotation}, enter, hitType});
  }
  // Stable, so hits at equal distance stay in the order their planes were found.
  SmallStableSort(hits.begin(), hits.end(),
                  [](const auto& a, const auto& b) { return a.distance < b.distance; });
  return !hits.empty();
}

bool ARRaycastManager::Raycast(const Vec2& screenPoint, std::vector<ARRaycastHit>& hits,
                               TrackableType types) const {
  hits.clear();
  if (!camera_ || !camera_->node()) return false;
  return Raycast(camera_->ScreenPointToRay(screenPoint), hits, types);
}

}  // namespace platform
