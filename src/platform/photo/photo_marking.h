#pragma once
// What the marking screen needs of photo mode, which lives above the screens: the open photo,
// the solve of four marks with the typed width, and the wall's facing.
#include <array>
#include <string>

#include "platform/math/math.h"

namespace platform {

struct Photo;
struct WallSolve;

class PhotoMarking {
 public:
  virtual ~PhotoMarking() = default;
  // The photo opened last; none before one is.
  virtual const Photo* photo() const = 0;
  // Marks in pixels of the upright photo (foot left, foot right, top right, top left) and the
  // width between the foot marks in cm. Empty when the wall stands, else the fault named.
  virtual std::string Mark(const std::array<glm::dvec2, 4>& marks, double widthCentimetres) = 0;
  virtual const WallSolve* solve() const = 0;
  virtual float DefaultFacing() const = 0;
  virtual void SetFacing(float degrees) = 0;
};

}  // namespace platform
