#pragma once
// The AR session: switches tracking on while it is enabled, runs one tracking frame in the
// input phase of every frame, and tells the camera and then the trackable managers. The
// tracker (ARProvider) is a service of the container.
#include "platform/ar/ar_provider.h"
#include "platform/runtime/event.h"
#include "platform/scene/component.h"

namespace platform {

class Camera;

class ARSession : public ComponentOf<ARSession> {
 public:
  ARSession() = default;
  ARSession(const ARSession& o) : ComponentOf<ARSession>(o) {}

  void Inject(Container& c) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Forgets every trackable (the managers drop theirs at once) and starts finding again.
  void Reset();

  ARProvider* provider() const { return provider_; }
  // Another tracker (a phone browser's, once its AR session starts): a running session stops
  // the old one, forgets what it found (didReset) and starts the new one.
  void SetProvider(ARProvider* provider);
  TrackingState trackingState() const;
  // The camera whose field of view and aspect the tracker works with.
  void SetViewCamera(Camera* camera);

  // Raised each tracking frame: first the pose (the AR camera follows it), then the trackables.
  Event<ARSession> didUpdatePose;
  Event<ARSession> didUpdateTrackables;
  // Raised by Reset, before tracking starts again.
  Event<ARSession> didReset;

  // One tracking frame (the frame hook calls it; tests may too).
  void UpdateFrame(float deltaTime);

 private:
  ARProvider* provider_ = nullptr;
  Weak<Camera> viewCamera_;
  int hook_ = 0;
};

}  // namespace platform
