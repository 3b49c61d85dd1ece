#pragma once
// Keeps its node on the camera's side of its parent's YZ plane by mirroring its local x: the
// ground shadow surface lies in front of the wall whichever way round its points were placed.
#include "platform/scene/component.h"

namespace platform {
class Camera;
}

namespace parvel {

class ViewerSide : public platform::ComponentOf<ViewerSide> {
 public:
  void Inject(platform::Container& c) override;
  void LateUpdate() override;

  platform::Camera* _sessionCamera = nullptr;
};

}  // namespace parvel
