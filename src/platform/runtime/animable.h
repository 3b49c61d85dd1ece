#pragma once

namespace platform {

// Advanced in the animation phase of the frame, after LateUpdate, in registration order.
class Animable {
 public:
  virtual ~Animable() = default;
  virtual void Animate(float deltaTime) = 0;
};

}  // namespace platform
