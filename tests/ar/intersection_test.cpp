/*
 * Checks segment crossing against a table of cases, the returned flag and the point alike.
 */
#include "ar/intersection.h"

#include <gtest/gtest.h>

namespace {

using platform::Vec2;

// Segment 1 excludes its start and includes its end. A false result can still carry the point
// where the lines meet: x = 3 against the segment from 0 to 1 gives (3, 0), while parallel lines
// give (0, 0).
TEST(Intersection, GetLineIntersection) {
  struct Case {
    const char* what;
    Vec2 a0, a1, b0, b1;
    bool result;
    Vec2 point;
  };
  const std::vector<Case> cases = {
      {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {0, 0}},
      {"segment 2 starts on line 1", {0, 0}, {2, 0}, {1, 0}, {1, 2}, false, {0, 0}},
      {"lines cross outside segment 1", {0, 0}, {1, 0}, {3, -1}, {3, 1}, false, {3, 0}},
      {"crossing at the end of segment 1 counts", {0, 0}, {1, 0}, {1, -1}, {1, 1}, true, {1, 0}},
      {"crossing at the start of segment 1 does not", {0, 0}, {1, 0}, {0, -1}, {0, 1}, false, {0, 0}},
      {"outside segment 2 only", {0, 0}, {4, 0}, {2, 1}, {2, 3}, false, {2, 0}},
      {"a point as segment 2", {0, 0}, {2, 2}, {1, 0}, {1, 0}, false, {0, 0}},
  };
  for (const auto& c : cases) {
    // No case expects 99, so leaving p unwritten fails.
    Vec2 p(99.f);
    EXPECT_EQ(parvel::Intersection::GetLineIntersection(c.a0, c.a1, c.b0, c.b1, p), c.result) << c.what;
    EXPECT_NEAR(p.x, c.point.x, 1e-5f) << c.what;
    EXPECT_NEAR(p.y, c.point.y, 1e-5f) << c.what;
  }
}

}  // namespace
