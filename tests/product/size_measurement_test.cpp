// The phone's measuring band and the sizes a customer types.
#include "product/size_measurement.h"

#include <gtest/gtest.h>

#include <limits>

namespace parvel {
namespace {

// The expected bands are a share of the length: 2 % at distances 1 and 3, 10 % from 8 on, and a
// straight line between, so 5.5 gives 6 %, or 0.18 of 3. A distance that is not a number gets the
// widest share.
TEST(SizeMeasurement, BandGrowsWithDistanceWithinTheFigures) {
  struct Case {
    float distance, length, band;
  };
  const Case cases[] = {{1.f, 3.f, 0.06f},  {3.f, 3.f, 0.06f},
                        {5.5f, 3.f, 0.18f}, {8.f, 3.f, 0.3f},
                        {20.f, 3.f, 0.3f},  {5.5f, 5.f, 0.3f},
                        {8.f, 0.f, 0.f},    {std::numeric_limits<float>::quiet_NaN(), 3.f, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(MeasurementUncertainty(c.length, c.distance), c.band, 1e-5f);
  }
}

TEST(SizeMeasurement, TypedCentimetres) {
  struct Case {
    const char* text;
    float cm;  // 0: refused
  };
  // Refused are zero, text without digits, a sign, an exponent, a second point, another unit and
  // too large a number.
  const Case cases[] = {{"300", 300.f},   {" 300 cm ", 300.f}, {"299.5", 299.5f}, {"299,5", 299.5f},
                        {"300CM", 300.f}, {"", 0.f},           {"cm", 0.f},       {"-300", 0.f},
                        {"0", 0.f},       {"3e2", 0.f},        {"1.2.3", 0.f},    {"300 mm", 0.f},
                        {"100000", 0.f},  {".", 0.f},          {"inf", 0.f},      {"12345678901234", 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto cm = ParseTypedCentimetres(c.text);
    if (c.cm == 0.f) {
      // The value is streamed only when the expectation fails, so an empty result is not
      // dereferenced.
      EXPECT_FALSE(cm) << *cm;
    } else {
      ASSERT_TRUE(cm);
      EXPECT_FLOAT_EQ(*cm, c.cm);
    }
  }
}

}  // namespace
}  // namespace parvel
