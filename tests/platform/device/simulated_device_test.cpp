#include "platform/device/simulated_device.h"

#include <gtest/gtest.h>

#include "platform/di/container.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace {

using platform::LocationServiceStatus;
using platform::SimulatedLocationService;

// The phone's providers advance with the frame clock: a fix comes after its delay in simulated
// seconds, and the compass follows the device node against the yard's north.
TEST(SimulatedDevice, AdvancesWithTheFramesAndFollowsTheDevice) {
  platform::World world;
  platform::SimulatedDevice device;
  platform::Container c("test");
  device.BindTo(c);
  EXPECT_EQ(c.Resolve<platform::LocationService>(), &device.location);
  EXPECT_EQ(c.Resolve<platform::Compass>(), &device.compass);
  device.Attach(world);
  device.SetPlace(46.95, 7.45);
  device.location.Script(SimulatedLocationService::Outcome::Fix, 1.0, device.location.lastData());
  device.SetPlace(46.95, 7.45);
  device.location.Start(500.f, 10.f);
  world.RunFrames(40);
  EXPECT_EQ(device.location.status(), LocationServiceStatus::Initializing);
  world.RunFrames(10);
  ASSERT_EQ(device.location.status(), LocationServiceStatus::Running);
  EXPECT_DOUBLE_EQ(device.location.lastData().latitude, 46.95);

  platform::Node* phone = world.CreateGroup("AR")->AddChild("Phone");
  device.SetNorth(phone, 30.f);
  EXPECT_EQ(device.compass.trueHeading(), 0.f);  // disabled
  device.compass.SetEnabled(true);
  for (auto [yaw, heading] : {std::pair{30.f, 0.f}, {120.f, 90.f}, {10.f, 340.f}}) {
    phone->SetEulerAngles(platform::Vec3(20.f, yaw, 0.f));
    EXPECT_NEAR(device.compass.trueHeading(), heading, 1e-3f) << yaw;
  }
  device.compass.SetTrueHeading(-10.f);
  EXPECT_NEAR(device.compass.trueHeading(), 350.f, 1e-4f);

  device.gyroscope.SetUserAcceleration(platform::Vec3(0.3f));
  EXPECT_EQ(device.gyroscope.userAcceleration(), platform::Vec3(0.f));  // disabled
  device.gyroscope.SetEnabled(true);
  EXPECT_EQ(device.gyroscope.userAcceleration(), platform::Vec3(0.3f));
}

// The wall clock starts where it is set and runs on with the frames' unscaled time, in whole
// seconds, so a run shows the same clock whenever it is played.
TEST(SimulatedDevice, TheClockRunsOnWithTheFrames) {
  platform::World world;
  platform::SimulatedDevice device;
  platform::Container c("test");
  device.BindTo(c);
  EXPECT_EQ(c.Resolve<platform::DeviceClock>(), &device.clock);
  device.clock.SetLocalSeconds(1000);
  device.Attach(world);
  world.clock().timeScale = 0.f;  // the wall clock keeps real (unscaled) time
  world.RunFrames(45 * 2 + 5);    // a little over two seconds
  EXPECT_EQ(device.clock.localSeconds(), 1002);
  device.clock.Advance(-5.0);
  EXPECT_EQ(device.clock.localSeconds(), 1002);
  device.clock.SetLocalSeconds(50);
  EXPECT_EQ(device.clock.localSeconds(), 50);
  // The phone build's clock reads the device: some time after 2020.
  EXPECT_GT(platform::SystemDeviceClock().localSeconds(), 1577836800);
}

TEST(SimulatedDevice, PermissionsFollowTheScriptedUser) {
  platform::SimulatedPermissions p;
  p.SetAnswer(false);
  p.RequestUserPermission(platform::permission::kCoarseLocation);
  EXPECT_FALSE(p.HasUserAuthorizedPermission(platform::permission::kCoarseLocation));
  p.SetAnswer(true);
  p.RequestUserPermission(platform::permission::kCoarseLocation);
  EXPECT_TRUE(p.HasUserAuthorizedPermission(platform::permission::kCoarseLocation));
  EXPECT_FALSE(p.HasUserAuthorizedPermission(platform::permission::kFineLocation));
  EXPECT_EQ(p.requests().size(), 2u);
}

}  // namespace
