#pragma once
// Ray casts against the tracked planes of the plane manager; hits nearest first.
#include <vector>

#include "platform/ar/ar_types.h"
#include "platform/math/geometry.h"
#include "platform/scene/component.h"

namespace platform {

class ARPlaneManager;
class Camera;

class ARRaycastManager : public ComponentOf<ARRaycastManager> {
 public:
  void Inject(Container& c) override;

  // Fills hits (cleared first) with the planes the ray meets in front of its origin; true when
  // any. PlaneWithinBounds and PlaneWithinPolygon count only hits inside the plane's rectangle.
  bool Raycast(const Ray& ray, std::vector<ARRaycastHit>& hits,
               TrackableType types = TrackableType::PlaneWithinBounds) const;
  // Through a screen point (pixels) of the AR camera.
  bool Raycast(const Vec2& screenPoint, std::vector<ARRaycastHit>& hits,
               TrackableType types = TrackableType::PlaneWithinBounds) const;

  void SetPlaneManager(ARPlaneManager* planes) { planes_ = planes; }
  void SetCamera(Camera* camera) { camera_ = camera; }

 private:
  ARPlaneManager* planes() const;
  ARPlaneManager* planes_ = nullptr;
  Camera* camera_ = nullptr;
};

}  // namespace platform
