/*
 * Drives RealHeadingController frame by frame with a simulated compass, gyroscope and clock. While
 * the phone is steady a timer runs and offsets, camera yaw minus compass heading, are collected;
 * after two seconds their average is compared with the last offset. If it differs by more than the
 * tolerance, the sun's north becomes the offset plus 180 degrees. The controller also passes the
 * scene time on to the sun in each frame.
 */
#include "sun/real_heading_controller.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "sun/scene_time.h"
#include "sun/sun_light.h"
#include "sun/sun_test_support.h"

namespace {

using parvel::RealHeadingController;
using platform::Vec3;

TEST(RealHeadingSteadiness, BoundsAreExcluded) {
  struct Case {
    Vec3 tilt, acc;
    bool steady;
  } cases[] = {
      {{30, 0, 0}, {0, 0, 0}, true},
      {{5, 0, 0}, {0, 0, 0}, false},
      {{5.01f, 0, 0}, {0, 0, 0}, true},
      {{120, 0, 0}, {0, 0, 0}, false},
      {{119.9f, 0, 0}, {0, 0, 0}, true},
      {{30, 0, 358}, {0, 0, 0}, false},
      {{30, 0, 358.5f}, {0, 0, 0}, true},
      {{30, 0, 2}, {0, 0, 0}, false},
      {{30, 0, 1.9f}, {0, 0, 0}, true},
      {{30, 0, 0}, {0.5f, 0, 0}, false},
      {{30, 0, 0}, {0, 0.5f, 0}, false},
      {{30, 0, 0}, {0, 0, 0.5f}, false},
      {{30, 0, 0}, {0.49f, 0.49f, 0.49f}, true},
      {{30, 0, 0}, {-3, -3, -3}, true},  // signed comparison
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealHeadingController::IsSteady(c.tilt, c.acc), c.steady)
        << c.tilt.x << " " << c.tilt.z << " " << c.acc.x << c.acc.y << c.acc.z;
}

class RealHeadingTest : public ::testing::Test {
 protected:
  // The leap day, so that the day count and the leap year flag are put to use.
  static constexpr parvel::DateTime kDeviceNow{2024, 2, 29, 14, 30, 15};
  // The device clock is set and the controller's fields are filled before its node joins the
  // scene, because the controller takes the device time into the scene time as it starts.
  void SetUp() override {
    scene_.device.clock.SetLocalSeconds(kDeviceNow.ToSeconds());
    cameraNode_ = scene_.AddCamera();
    auto sunNode = std::make_unique<platform::Node>("Sun");
    sun_ = sunNode->AddComponent<parvel::SunLight>();
    sun_->northDirection = 77.f;  // authored; stays until a measured offset applies
    scene_.root->AddChild(std::move(sunNode));
    auto node = std::make_unique<platform::Node>("Heading");
    ctl_ = node->AddComponent<RealHeadingController>();
    ctl_->_sceneTime = &time_;
    ctl_->SunLight = sun_;
    scene_.root->AddChild(std::move(node));
  }
  // Holds the phone steady, looking down, with the given camera yaw and compass heading.
  void Hold(float yaw, float heading) {
    cameraNode_->SetEulerAngles(Vec3(30.f, yaw, 0.f));
    scene_.device.compass.SetTrueHeading(heading);
  }
  // One complete steady window of its own: a shake first ends whatever window ran before.
  void Measure(float yaw, float heading) {
    // An acceleration of 1 on each axis is over the 0.5 limit, so the next frame counts as
    // unsteady.
    scene_.device.gyroscope.SetUserAcceleration(Vec3(1.f));
    scene_.world.Step();
    scene_.device.gyroscope.SetUserAcceleration(Vec3(0.f));
    Hold(yaw, heading);
    // 2.2 seconds are 99 frames: enough to pass the 90 of one window, too few to complete a
    // second.
    Seconds(2.2f);
  }
  // The world runs at 45 frames a second; the added half rounds to the nearest whole frame.
  void Seconds(float s) { scene_.world.RunFrames(static_cast<int>(s * 45.f + 0.5f)); }

  platform::LogCapture quiet_;  // every steady frame writes the heading
  sun_test::SunScene scene_;
  parvel::SceneTime time_;
  platform::Node* cameraNode_ = nullptr;
  parvel::SunLight* sun_ = nullptr;
  RealHeadingController* ctl_ = nullptr;
};

TEST_F(RealHeadingTest, StartsTheCompassAndTheSceneTimeFromTheDeviceClock) {
  EXPECT_TRUE(scene_.device.compass.enabled());
  EXPECT_TRUE(scene_.device.compass.compensateSensors());
  EXPECT_EQ(time_.sceneTime, kDeviceNow);
}

// Samples come from the second half of a window; the window is evaluated on the first steady
// frame after it is complete.
TEST_F(RealHeadingTest, WindowTiming) {
  Hold(20.f, 0.f);
  scene_.world.Step();
  // An offset of zero stands for not measured yet. The 200 frames are over four seconds, so a
  // window that never ends fails the checks below and does not hang the test.
  for (int frame = 0; frame < 200 && ctl_->previousNorthOffset == 0.f; ++frame) {
    const float before = ctl_->timerForActivision;
    const size_t samples = ctl_->measuringCompass.size();
    scene_.world.Step();
    if (ctl_->previousNorthOffset != 0.f) {
      EXPECT_GT(before, 2.f);
      EXPECT_EQ(ctl_->timerForActivision, 0.f);
      EXPECT_TRUE(ctl_->measuringCompass.empty());
    } else if (ctl_->timerForActivision > 1.f) {
      // Past the first second, a steady frame adds exactly one sample.
      EXPECT_EQ(ctl_->measuringCompass.size(), samples + 1);
    } else {
      EXPECT_TRUE(ctl_->measuringCompass.empty());
    }
  }
  EXPECT_NEAR(ctl_->previousNorthOffset, 20.f, 1e-3f);
  // 20 plus 180.
  EXPECT_NEAR(sun_->northDirection, 200.f, 1e-3f);
}

TEST_F(RealHeadingTest, OffsetsWithinToleranceAreIgnored) {
  platform::LogCapture log;
  for (float offset : {0.f, 10.f, 14.f}) {
    Measure(100.f + offset, 100.f);
    EXPECT_FLOAT_EQ(sun_->northDirection, 77.f) << offset;
  }
  // The drift is logged for an ignored offset too; only the update line is missing.
  EXPECT_TRUE(log.Contains("myCurrentDrift "));
  EXPECT_FALSE(log.Contains("update heading: "));

  Measure(120.f, 100.f);  // offset 20
  EXPECT_NEAR(sun_->northDirection, 200.f, 1e-3f);
  EXPECT_TRUE(log.Contains("update heading: 20"));
  // The reference stays at 20 and does not creep along with ignored offsets.
  Measure(130.f, 100.f);  // 30: within 15 of 20
  EXPECT_NEAR(sun_->northDirection, 200.f, 1e-3f);
  // 300 lies 80 degrees from 20, well outside the tolerance, and 300 plus 180 wraps to 120.
  Measure(40.f, 100.f);  // -60, that is 300
  EXPECT_NEAR(sun_->northDirection, 120.f, 1e-3f);
  EXPECT_NEAR(ctl_->previousNorthOffset, 300.f, 1e-3f);
}

// An unsteady frame restarts the window and drops its samples.
TEST_F(RealHeadingTest, UnsteadyPhoneRestartsTheWindow) {
  Hold(50.f, 0.f);
  Seconds(1.5f);
  EXPECT_FALSE(ctl_->measuringCompass.empty());
  scene_.device.gyroscope.SetUserAcceleration(Vec3(0.f, 0.6f, 0.f));
  scene_.world.Step();
  EXPECT_EQ(ctl_->timerForActivision, 0.f);
  EXPECT_TRUE(ctl_->measuringCompass.empty());
  scene_.device.gyroscope.SetUserAcceleration(Vec3(0.f));
  // The phone has now been held for three seconds in all, which would fill a window had the shake
  // not emptied it. One more second makes 2.5 since the shake.
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(sun_->northDirection, 77.f);
  Seconds(1.f);
  EXPECT_NEAR(sun_->northDirection, 230.f, 1e-3f);
}

TEST_F(RealHeadingTest, FeedsTheSunFromTheSceneTime) {
  time_.sceneTime = {2024, 2, 29, 14, 30, 15};
  scene_.world.Step();
  EXPECT_EQ(sun_->dayOfYear, 60);
  EXPECT_TRUE(sun_->leapYear);
  // 14 + 30/60 + 15/3600. The 29th of February is day 31 + 29 = 60.
  EXPECT_NEAR(sun_->timeInHours, 14.504167f, 1e-6f);
  time_.sceneTime = {2023, 12, 31, 0, 0, 0};
  scene_.world.Step();
  EXPECT_EQ(sun_->dayOfYear, 365);
  EXPECT_FALSE(sun_->leapYear);
  EXPECT_EQ(sun_->timeInHours, 0.f);
}

}  // namespace
