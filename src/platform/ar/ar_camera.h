#pragma once
// Puts its node (the node of the scene camera) where the tracker says the device is, each
// tracking frame, and lends the camera's view to the tracker. The camera takes the size of the
// device's screen, so that a point of the screen is the same point of the view.
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {

class ARSession;
class Screen;

class ARCamera : public ComponentOf<ARCamera> {
 public:
  void Inject(Container& c) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPose();
  ARSession* session_ = nullptr;
  const Screen* screen_ = nullptr;
  Subscriptions subscriptions_;
};

}  // namespace platform
