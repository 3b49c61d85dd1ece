#pragma once
// Planes made from hit-test results, for a browser without plane detection: a hit on a
// surface facing up joins the horizontal plane at its height (or starts one), a hit on a
// surface facing sideways joins the vertical plane it lies on; a plane grows to take in every
// hit that joined it. Hits on slanted surfaces are left out.
#include <cstddef>
#include <vector>

#include "platform/ar/ar_types.h"

namespace platform {

class HitTestPlanes {
 public:
  struct Settings {
    float joinDistance = 0.1f;   // metres off a plane that still join it
    float joinAngle = 15.f;      // degrees between normals that still join
    float margin = 0.5f;         // metres a plane reaches beyond its hits
    float classifyAngle = 20.f;  // degrees from up (or from level) still taken as such
    size_t maxPlanes = 64;       // beyond, a hit that joins no plane is left out
  };
  HitTestPlanes() = default;
  explicit HitTestPlanes(Settings settings) : settings_(settings) {}

  // A hit (in the scene's frame, up the surface normal); reports the plane added or updated in
  // changes. Returns the plane it joined, or the zero id when it was left out.
  TrackableId Add(const Pose& hit, PlaneChanges& changes);
  const std::vector<BoundedPlane>& planes() const { return planes_; }
  void Clear() { planes_.clear(); }

 private:
  struct Bounds {
    Vec2 min{0.f};
    Vec2 max{0.f};
  };
  Settings settings_;
  std::vector<BoundedPlane> planes_;
  std::vector<Bounds> bounds_;  // of the hits, in each plane's local x and z
  uint64_t nextId_ = 1;
};

}  // namespace platform
