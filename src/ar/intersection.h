#pragma once
// Intersection of two 2D segments.
#include "platform/math/math.h"

namespace parvel {

class Intersection {
 public:
  // True when the segments cross; `intersection` always receives the crossing of the two lines
  // (the zero vector when they are parallel, or segment 2 starts on line 1), also when false.
  static bool GetLineIntersection(platform::Vec2 l1_start, platform::Vec2 l1_end, platform::Vec2 l2_start,
                                  platform::Vec2 l2_end, platform::Vec2& intersection);

 private:
  static bool IsParallel(platform::Vec2 a, platform::Vec2 b);
  static bool IsOrthogonal(platform::Vec2 a, platform::Vec2 b);
  static bool IsBetween(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c);
};

}  // namespace parvel
