/*
 * Ties the simulated sensors to a container and to a world's frame loop. The container receives
 * plain pointers to this object's members, so the device must outlive their use. The frame hook
 * captures this, so the destructor detaches it, and an attached world must still exist then.
 */
#include "platform/device/simulated_device.h"

#include "platform/di/container.h"
#include "platform/runtime/world.h"

namespace platform {

SimulatedDevice::~SimulatedDevice() {
  Detach();
}

void SimulatedDevice::BindTo(Container& c) {
  c.BindInstance<LocationService>(&location);
  c.BindInstance<SimulatedLocationService>(&location);
  c.BindInstance<Compass>(&compass);
  c.BindInstance<SimulatedCompass>(&compass);
  c.BindInstance<Gyroscope>(&gyroscope);
  c.BindInstance<SimulatedGyroscope>(&gyroscope);
  c.BindInstance<Vibration>(&vibration);
  c.BindInstance<SimulatedVibration>(&vibration);
  c.BindInstance<Permissions>(&permissions);
  c.BindInstance<SimulatedPermissions>(&permissions);
  c.BindInstance<DeviceClock>(&clock);
  c.BindInstance<SimulatedDeviceClock>(&clock);
}

void SimulatedDevice::Attach(World& world) {
  // Drops an earlier hook first; otherwise a second Attach would advance the providers twice per
  // frame.
  Detach();
  world_ = &world;
  hook_ = world.AddFrameHook(FramePhase::Input, [this] {
    const float dt = world_->clock().unscaledDeltaTime;
    location.Advance(dt);
    clock.Advance(dt);
  });
}

void SimulatedDevice::Detach() {
  // Clearing world_ afterwards makes repeated calls harmless.
  if (world_) world_->RemoveFrameHook(hook_);
  world_ = nullptr;
  hook_ = 0;
}

void SimulatedDevice::SetPlace(double latitude, double longitude) {
  LocationInfo fix = location.lastData();
  fix.latitude = latitude;
  fix.longitude = longitude;
  fix.horizontalAccuracy = 5.0;
  location.SetFix(fix);
}

void SimulatedDevice::SetNorth(const Node* device, float northYaw) {
  compass.Follow(device, northYaw);
}

}  // namespace platform
