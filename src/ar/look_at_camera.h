#pragma once
// Keeps its node turned toward the camera about the vertical axis only.
#include "platform/scene/component.h"

namespace platform {
class Camera;
}

namespace parvel {

class LookAtCamera : public platform::ComponentOf<LookAtCamera> {
 public:
  void Inject(platform::Container& c) override;
  void Start() override;
  void Update() override;

  platform::Camera* camera = nullptr;

 private:
  platform::Camera* injected_ = nullptr;
  platform::Weak<platform::Camera> cameraLife_;
};

}  // namespace parvel
