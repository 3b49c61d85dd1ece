#pragma once
// Fades its node's image out once, from half opacity, in about half a second: the flash after a
// screenshot.
#include "platform/scene/component.h"

namespace platform {
class Graphic;
}

namespace parvel {

class Blink : public platform::ComponentOf<Blink> {
 public:
  void Start() override;

  platform::Graphic* _image = nullptr;

 private:
  platform::Task Fade();
};

}  // namespace parvel
