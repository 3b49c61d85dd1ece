#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/draw_budget.h"
#include "platform/runtime/real_time_steps.h"

namespace platform {
namespace {

// Real time in whole steps: a slow screen simulates more steps a frame, never fewer in all.
TEST(RealTimeStepsTest, FollowsRealTimeWhateverTheFrameRate) {
  const double step = 1.0 / 45.0;
  const struct {
    const char* screen;
    double frameSeconds;
  } screens[] = {{"60 Hz", 1.0 / 60.0}, {"45 Hz", step}, {"7 fps", 1.0 / 7.0}, {"2 fps", 0.5}};
  for (const auto& s : screens) {
    RealTimeSteps steps(step, 1.0);
    long total = 0;
    const int frames = static_cast<int>(std::lround(9.0 / s.frameSeconds));  // nine seconds
    for (int i = 0; i < frames; ++i) total += steps.Advance(s.frameSeconds);
    EXPECT_NEAR(static_cast<double>(total), 9.0 * 45.0, 1.0) << s.screen;
    EXPECT_LT(steps.behind(), step) << s.screen;
  }
}

TEST(RealTimeStepsTest, LetsGoOfALongStallAndOfNonsense) {
  RealTimeSteps steps(1.0 / 45.0, 0.5);
  EXPECT_EQ(steps.Advance(60.0), 22) << "a minute hidden catches up half a second";
  EXPECT_NEAR(steps.dropped(), 59.5, 1e-6);
  for (double bad : {-1.0, 0.0, std::nan(""), HUGE_VAL}) EXPECT_EQ(steps.Advance(bad), 0) << bad;
  EXPECT_EQ(steps.Advance(3.0 / 45.0), 3) << "exactly three steps are three";
}

// Samples while moving only where they fit the budget; all of them when still; a frame that
// overruns even without samples gets smaller, down to its floor, and grows again where the
// machine has room.
TEST(DrawBudgetTest, SamplesAndScaleFollowTheCostOfAFrame) {
  const struct {
    const char* machine;
    double fullCost, plainCost;
    int movingSamples;
    bool smaller;
  } machines[] = {
      {"a GPU", 0.012, 0.010, 4, false},
      {"software, samples dear", 0.060, 0.025, 0, false},
      {"software, every pixel dear", 0.120, 0.080, 0, true},
  };
  for (const auto& m : machines) {
    DrawBudget budget(4, 1.0 / 30.0);
    for (int i = 0; i < 100; ++i) {
      const int samples = budget.SamplesFor(false);
      budget.Measured(samples, (samples ? m.fullCost : m.plainCost) * budget.scale() * budget.scale());
    }
    EXPECT_EQ(budget.SamplesFor(false), m.movingSamples) << m.machine;
    EXPECT_EQ(budget.SamplesFor(true), 4) << m.machine << ": a still picture is smooth";
    EXPECT_EQ(budget.scale() < 1.0, m.smaller) << m.machine << " " << budget.scale();
    if (m.smaller) {
      EXPECT_LE(m.plainCost * budget.scale() * budget.scale(), budget.budget() * 1.25);
    }
  }
  DrawBudget budget(4, 1.0 / 30.0);
  for (int i = 0; i < 500; ++i) budget.Measured(0, 1.0);
  EXPECT_DOUBLE_EQ(budget.scale(), budget.minScale) << "never below the floor";
  for (int i = 0; i < 500; ++i) budget.Measured(0, 0.005);
  EXPECT_DOUBLE_EQ(budget.scale(), 1.0) << "a machine that has become quick gets the full size back";
}

}  // namespace
}  // namespace platform
