#include "platform/input/touch_input.h"

#include <gtest/gtest.h>

#include "platform/runtime/world.h"

namespace {

using platform::TouchInput;
using platform::Vec2;

TEST(TouchInput, FingersMoveBetweenSamplesAndAverageTheirDelta) {
  TouchInput input;
  input.Press(1, {100.f, 100.f});
  input.Sample();
  auto f = input.GetFingers();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(TouchInput::GetScreenDelta(f), Vec2(0.f));  // no jump on the first frame

  input.Move(1, {110.f, 100.f});
  input.Move(1, {130.f, 104.f});  // several moves in one frame add up
  input.Press(2, {300.f, 300.f});
  input.Sample();
  f = input.GetFingers();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].screenDelta(), Vec2(30.f, 4.f));
  EXPECT_EQ(TouchInput::GetScreenDelta(f), Vec2(15.f, 2.f));  // the new finger has not moved

  input.Sample();  // nothing fed: no movement
  EXPECT_EQ(TouchInput::GetScreenDelta(input.GetFingers()), Vec2(0.f));

  input.Release(1);
  input.Move(7, {0.f, 0.f});  // unknown finger: ignored
  input.Release(7);
  input.Sample();
  ASSERT_EQ(input.GetFingers().size(), 1u);
  ASSERT_EQ(input.fingersUp().size(), 1u);
  EXPECT_EQ(input.fingersUp()[0].screenPosition, Vec2(130.f, 104.f));
  EXPECT_EQ(TouchInput::GetScreenDelta({}), Vec2(0.f));
}

TEST(TouchInput, PinchScaleIsTheRatioOfSpreads) {
  TouchInput input;
  EXPECT_EQ(TouchInput::GetPinchScale(input.GetFingers()), 1.f);  // no fingers
  input.Press(1, {400.f, 500.f});
  input.Sample();
  EXPECT_EQ(TouchInput::GetPinchScale(input.GetFingers()), 1.f);  // one finger
  // Two fingers on one spot: no previous spread.
  input.Press(2, {400.f, 500.f});
  input.Sample();
  input.Move(2, {600.f, 500.f});
  input.Sample();
  EXPECT_EQ(TouchInput::GetPinchScale(input.GetFingers()), 1.f);
  // 200 px apart spreading to 220 px.
  input.Move(1, {390.f, 500.f});
  input.Move(2, {610.f, 500.f});
  input.Sample();
  EXPECT_NEAR(TouchInput::GetPinchScale(input.GetFingers()), 1.1f, 1e-5f);
  // Moving both together is no pinch.
  input.Move(1, {490.f, 600.f});
  input.Move(2, {710.f, 600.f});
  input.Sample();
  EXPECT_NEAR(TouchInput::GetPinchScale(input.GetFingers()), 1.f, 1e-6f);
}

TEST(TouchInput, FingersOverControlsCanBeLeftOut) {
  TouchInput input;
  // A button covers the lower 200 px.
  input.isOverGui = [](Vec2 p) { return p.y < 200.f; };
  input.Press(1, {100.f, 100.f});  // begins on the button
  input.Press(2, {500.f, 900.f});  // begins on the view
  input.Sample();
  input.Move(1, {100.f, 800.f});  // slides off the button
  input.Move(2, {500.f, 150.f});  // slides onto it
  input.Sample();
  EXPECT_EQ(input.GetFingers().size(), 2u);
  const auto notStarted = input.GetFingers(true, false);
  ASSERT_EQ(notStarted.size(), 1u);
  EXPECT_EQ(notStarted[0].id, 2);
  const auto notOver = input.GetFingers(false, true);
  ASSERT_EQ(notOver.size(), 1u);
  EXPECT_EQ(notOver[0].id, 1);
  EXPECT_TRUE(input.GetFingers(true, true).empty());
  // A failing seam counts as "not over a control".
  input.isOverGui = [](Vec2) -> bool { throw std::runtime_error("no canvas"); };
  input.Sample();
  EXPECT_EQ(input.GetFingers(false, true).size(), 2u);
}

TEST(TouchInput, SamplesInTheInputPhaseOfTheFrame) {
  platform::World world;
  TouchInput input;
  input.AttachTo(world);
  input.Press(3, {10.f, 10.f});
  world.Step();
  EXPECT_EQ(input.GetFingers().size(), 1u);
  input.Detach();
  input.ReleaseAll();
  world.Step();
  EXPECT_EQ(input.GetFingers().size(), 1u);  // detached: no longer sampled
}

}  // namespace
