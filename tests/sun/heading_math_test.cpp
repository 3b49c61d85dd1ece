/*
 * Checks two angle helpers, both of which work across the jump from 360 to 0 and change what they
 * are given. The average sorts its samples in place and leaves out the outer ones; the comparison
 * writes the previous angle back in the range from 0 to 360.
 */
#include "sun/heading_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CameraToCompassAverage, TrimmedCircularAverage) {
  struct Case {
    std::vector<float> samples;
    float expected;
  } cases[] = {
      {{350, 355, 5, 10, 0}, 0.f},                // around north
      {{-10, -5, 5, 10, 0}, 0.f},                 // negative samples wrap first
      {{100, 110, 120, 130, 140}, 120.f},         // middle three of five
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 1000}, 4.5f},  // ten: sorted 2..7 (start 2, count 6)
      {{270, 280, 290, 300, 310}, 290.f},
  };
  for (auto& c : cases) {
    const auto r = parvel::CameraToCompassAverage(c.samples);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(*r, c.expected, 1e-4f);
  }
  // The wrap case shifts by window 4 (180 degrees), sorting in place.
  std::vector<float> north{350, 355, 5, 10, 0};
  // Shifted by 180 the samples no longer straddle north; the middle three, 175, 180 and 185,
  // average 180, and taking the shift off again gives 0.
  parvel::CameraToCompassAverage(north);
  EXPECT_EQ(north, (std::vector<float>{170, 175, 180, 185, 190}));
}

TEST(CameraToCompassAverage, FewerThanFiveHaveNoResult) {
  for (std::vector<float> s : {std::vector<float>{}, {1.f}, {1.f, 2.f, 3.f, 4.f}})
    EXPECT_FALSE(parvel::CameraToCompassAverage(s).has_value()) << s.size();
}

TEST(CompareAngles, SmallerAngleAndPreviousBroughtIntoRange) {
  struct Case {
    float newOffset, previous, drift, storedPrevious;
  } cases[] = {{350, 10, 20, 10}, {-30, 300, 30, 300}, {10, -20, 30, 340}, {90, 270, 180, 270}, {5, 5, 0, 5}};
  for (const auto& c : cases) {
    // A copy, because the function rewrites this argument: -20 comes back as 340, and 10 is then
    // 30 away from it.
    float previous = c.previous;
    EXPECT_FLOAT_EQ(parvel::CompareAngles(c.newOffset, previous), c.drift)
        << c.newOffset << " " << c.previous;
    EXPECT_FLOAT_EQ(previous, c.storedPrevious);
  }
}

}  // namespace
