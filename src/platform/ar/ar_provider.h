#pragma once
// The tracker behind the AR session and its managers: the simulated yard here, a phone's
// tracking library on a device. The managers only ever see this interface.
#include <optional>

#include "platform/ar/ar_types.h"

namespace platform {

class ARProvider {
 public:
  virtual ~ARProvider() = default;

  // Tracking runs between Start and Stop; a stopped tracker keeps what it found.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool running() const = 0;
  // Forgets every trackable and starts finding again. The managers drop their trackables
  // themselves, so no removals are reported for what was forgotten.
  virtual void Reset() = 0;

  // One tracking frame of deltaTime seconds.
  virtual void Update(float deltaTime, const ARViewParams& view) = 0;

  virtual TrackingState trackingState() const = 0;
  // Where the device's camera is, in session space (the scene's world).
  virtual Pose cameraPose() const = 0;
  // Plane changes since the last call, then forgotten; valid until the next Update or call.
  virtual const PlaneChanges& TakePlaneChanges() = 0;
  virtual const PointCloudData& pointCloud() const = 0;
  // The camera's vertical field of view on a screen of that many pixels, where the tracker
  // decides it (a photo's lens); nothing where the camera's own stays.
  virtual std::optional<float> VerticalFieldOfView(int /*screenWidth*/, int /*screenHeight*/) const {
    return std::nullopt;
  }
};

}  // namespace platform
