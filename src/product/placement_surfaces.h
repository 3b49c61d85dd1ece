#pragma once
// What placing the product reads of the AR ground and wall: the ground marker's position and
// the wall's two foot points. The ground and wall controllers provide them; tests stand them in.
#include "platform/math/math.h"

namespace parvel {

class GroundPosition {
 public:
  virtual ~GroundPosition() = default;
  // The ground marker's world position; the zero vector while no ground is known.
  virtual platform::Vec3 position() const = 0;
};

class WallPoints {
 public:
  virtual ~WallPoints() = default;
  virtual platform::Vec3 firstPointPosition() const = 0;
  virtual platform::Vec3 secondPointPosition() const = 0;
};

}  // namespace parvel
