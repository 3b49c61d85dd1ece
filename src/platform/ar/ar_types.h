#pragma once
// Plain data the AR tracker and its managers exchange.
#include <cstdint>
#include <vector>

#include "platform/ar/trackable_id.h"
#include "platform/math/math.h"

namespace platform {

struct Pose {
  Vec3 position{0.f};
  Quat rotation = math::Identity();
  Vec3 forward() const { return rotation * math::kForward; }
  Vec3 up() const { return rotation * math::kUp; }
};

enum class TrackingState { None, Limited, Tracking };

enum class PlaneAlignment { HorizontalUp, HorizontalDown, Vertical, NotAxisAligned };

// What an AR ray cast may hit (a bit set).
enum class TrackableType : uint32_t {
  None = 0,
  PlaneWithinPolygon = 1,
  PlaneWithinBounds = 2,
  PlaneWithinInfinity = 4,
  Planes = 7,
};
constexpr TrackableType operator|(TrackableType a, TrackableType b) {
  return static_cast<TrackableType>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(TrackableType set, TrackableType t) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(t)) != 0;
}

struct ARRaycastHit {
  TrackableId trackableId;
  Pose pose;  // at the hit point, turned like the plane
  float distance = 0.f;
  TrackableType hitType = TrackableType::None;
};

// A plane as the tracker reports it: the pose's up is the plane's normal; the plane is the
// rectangle of half sizes `extents` along the pose's x and z.
struct BoundedPlane {
  TrackableId trackableId;
  Pose pose;
  Vec2 extents{0.f};
  PlaneAlignment alignment = PlaneAlignment::HorizontalUp;
};

struct PlaneChanges {
  std::vector<BoundedPlane> added;
  std::vector<BoundedPlane> updated;
  std::vector<TrackableId> removed;
  bool empty() const { return added.empty() && updated.empty() && removed.empty(); }
};

// The feature points of the current frame.
struct PointCloudData {
  std::vector<Vec3> positions;
  std::vector<uint64_t> identifiers;
  std::vector<float> confidenceValues;  // 0 to 1
};

// What the tracker needs to know of the camera that shows its frames.
struct ARViewParams {
  float verticalFieldOfView = 60.f;  // degrees
  float aspect = 9.f / 16.f;         // width / height
};

}  // namespace platform
