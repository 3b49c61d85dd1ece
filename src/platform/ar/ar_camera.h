#pragma once
// Puts its node (the node of the scene camera) where the tracker says the device is, each
// tracking frame, and lends the camera's view to the tracker.
#include "platform/scene/component.h"

namespace platform {

class ARSession;

class ARCamera : public ComponentOf<ARCamera> {
 public:
  void Inject(Container& c) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPose();
  ARSession* session_ = nullptr;
};

}  // namespace platform
