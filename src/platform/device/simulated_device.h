#pragma once
// The simulated phone's sensors together: location, compass, gyroscope, vibration, permissions
// and the wall clock, bound by their interfaces in a container and advanced with the frame clock.
#include "platform/device/compass.h"
#include "platform/device/device_clock.h"
#include "platform/device/gyroscope.h"
#include "platform/device/location_service.h"
#include "platform/device/permissions.h"
#include "platform/device/vibration.h"

namespace platform {

class Container;
class Node;
class World;

class SimulatedDevice {
 public:
  SimulatedDevice() = default;
  ~SimulatedDevice();
  SimulatedDevice(const SimulatedDevice&) = delete;
  SimulatedDevice& operator=(const SimulatedDevice&) = delete;

  SimulatedLocationService location;
  SimulatedCompass compass;
  SimulatedGyroscope gyroscope;
  SimulatedVibration vibration;
  SimulatedPermissions permissions;
  SimulatedDeviceClock clock;

  // Binds each service by its interface (and by its simulated type, for scripts).
  void BindTo(Container& container);
  // Advances the providers with each frame's unscaled time, in the input phase.
  void Attach(World& world);
  void Detach();

  // The yard: its place, and the scene yaw at which true north lies; the compass follows the
  // device node (the AR camera) against that north.
  void SetPlace(double latitude, double longitude);
  void SetNorth(const Node* device, float northYaw);

 private:
  World* world_ = nullptr;
  int hook_ = 0;
};

}  // namespace platform
