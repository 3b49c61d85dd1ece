/*
 * Sorts each hit into flat, upright or left out, then looks for a known plane of the same kind
 * with a close normal and a small distance to the hit. A match grows to take in the hit; otherwise
 * a new plane starts there. The caller's change list gets the plane's latest state, with one entry
 * per plane.
 */
#include "platform/ar/hit_test_planes.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
float Cos(float degrees) {
  return std::cos(glm::radians(degrees));
}

// A level rotation whose up is the normal and whose x stays level (for a wall: along it).
Quat PlaneRotation(const Vec3& normal, bool vertical) {
  if (!vertical) return math::Identity();
  // The local z runs up the wall and the local y along its normal, so extents.y is half the wall
  // plane's height and extents.x half its width.
  return math::LookRotation(math::kUp, normal);
}
}  // namespace

TrackableId HitTestPlanes::Add(const Pose& hit, PlaneChanges& changes) {
  if (!math::IsFinite(hit.position)) return {};
  const Vec3 normal = glm::normalize(hit.up());
  const float upness = glm::dot(normal, math::kUp);
  // With the default 20 degrees, flat needs an upness of about 0.94 or more and upright one from
  // -0.34 to 0.34. A 45 degree slope (0.71) and a ceiling (-1) fit neither.
  const bool horizontal = upness >= Cos(settings_.classifyAngle);
  const bool vertical = std::abs(upness) <= std::sin(glm::radians(settings_.classifyAngle));
  if (!horizontal && !vertical) return {};
  // Level the normal of a wall: a plane is either flat or upright.
  const Vec3 n = horizontal ? math::kUp : glm::normalize(Vec3(normal.x, 0.f, normal.z));

  size_t index = planes_.size();
  for (size_t i = 0; i < planes_.size(); ++i) {
    const BoundedPlane& p = planes_[i];
    if ((p.alignment == PlaneAlignment::Vertical) != vertical) continue;
    const Vec3 pn = p.pose.up();
    if (glm::dot(pn, n) < Cos(settings_.joinAngle)) continue;
    // Measures only the distance along the normal, so a hit far off to the side still joins. The
    // first plane that fits is taken, not the nearest.
    if (std::abs(glm::dot(hit.position - p.pose.position, pn)) > settings_.joinDistance) continue;
    index = i;
    break;
  }

  if (index == planes_.size()) {
    if (planes_.size() >= settings_.maxPlanes) return {};
    BoundedPlane p;
    p.trackableId = {0x5EB0000000000000ull, nextId_++};
    p.pose = {hit.position, PlaneRotation(n, vertical)};
    p.alignment = vertical ? PlaneAlignment::Vertical : PlaneAlignment::HorizontalUp;
    p.extents = Vec2(settings_.margin);
    planes_.push_back(p);
    bounds_.push_back({});
    changes.added.push_back(p);
    return p.trackableId;
  }

  BoundedPlane& p = planes_[index];
  Bounds& b = bounds_[index];
  // The hit in the plane's local x and z, from the plane's first hit (its origin).
  const Quat inverse = glm::inverse(p.pose.rotation);
  // The pose sits at the middle of the bounds, so taking that middle off gives back the first hit.
  // Example along x with a margin of 0.5: first hit at 1, next at 3; the bounds become 0 to 2, the
  // centre moves to 2 and the half size to 1.5, so the plane spans 0.5 to 3.5.
  const Vec3 origin =
      p.pose.position - p.pose.rotation * Vec3(0.5f * (b.min.x + b.max.x), 0.f, 0.5f * (b.min.y + b.max.y));
  const Vec3 local = inverse * (hit.position - origin);
  b.min = glm::min(b.min, Vec2(local.x, local.z));
  b.max = glm::max(b.max, Vec2(local.x, local.z));
  const Vec2 centre = 0.5f * (b.min + b.max);
  // The local y stays 0, so a hit slightly off the plane widens it without shifting it along its
  // normal.
  p.pose.position = origin + p.pose.rotation * Vec3(centre.x, 0.f, centre.y);
  p.extents = 0.5f * (b.max - b.min) + Vec2(settings_.margin);

  const auto it = std::find_if(changes.added.begin(), changes.added.end(),
                               [&](const BoundedPlane& a) { return a.trackableId == p.trackableId; });
  // A plane still listed as added stays there with its new size, so a receiver does not get an
  // update for a plane it has yet to learn of.
  if (it != changes.added.end()) {
    *it = p;
    return p.trackableId;
  }
  const auto up = std::find_if(changes.updated.begin(), changes.updated.end(),
                               [&](const BoundedPlane& a) { return a.trackableId == p.trackableId; });
  if (up != changes.updated.end())
    *up = p;
  else
    changes.updated.push_back(p);
  return p.trackableId;
}

}  // namespace platform
