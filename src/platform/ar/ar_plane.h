#pragma once
// A tracked plane on its own node: the node's pose is the plane's centre and turn (its up is
// the normal); the plane is the rectangle of half sizes `extents` along the node's x and z.
#include <vector>

#include "platform/ar/ar_types.h"
#include "platform/math/geometry.h"
#include "platform/scene/component.h"

namespace platform {

class ARPlane : public ComponentOf<ARPlane> {
 public:
  const TrackableId& trackableId() const { return trackableId_; }
  PlaneAlignment alignment() const { return alignment_; }
  Vec2 extents() const { return extents_; }
  Vec2 size() const { return extents_ * 2.f; }
  Vec3 center() const;
  Vec3 normal() const;
  Pose pose() const;
  // The unbounded plane through the centre.
  Plane infinitePlane() const;
  // Corners of the rectangle in the plane's own x and z.
  std::vector<Vec2> boundary() const;
  // Whether a world point (on the plane) lies within the rectangle.
  bool ContainsInBounds(const Vec3& worldPoint) const;

  // Set by the plane manager.
  void Apply(const BoundedPlane& report);

 private:
  TrackableId trackableId_;
  PlaneAlignment alignment_ = PlaneAlignment::HorizontalUp;
  Vec2 extents_{0.f};
};

}  // namespace platform
