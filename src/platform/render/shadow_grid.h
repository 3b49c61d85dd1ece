#pragma once
// A grid of points on a surface looked up in the sun's shadow map of a frame: the very depth data
// the picture is shaded with, so that what is counted in shade is what is seen in shade.
#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace platform {

struct ShadowGrid {
  Vec3 origin{0.f};             // the corner of cell (0, 0)
  Vec3 stepU{0.05f, 0.f, 0.f};  // one cell along a row
  Vec3 stepV{0.f, 0.f, 0.05f};  // one row
  Vec3 normal{0.f, 1.f, 0.f};   // the surface's, for the receiver offset the picture applies
  int columns = 0;
  int rows = 0;
};

// Per cell (row after row, from cell (0, 0)): 1 where the cell's centre lies in the shadow, else
// 0. All 0 when the frame has no shadow map.
using ShadowGridShade = std::vector<uint8_t>;

}  // namespace platform
