/*
 * Computes the simulated heading from a followed node while it exists, otherwise from the scripted
 * value.
 */
#include "platform/device/compass.h"

#include "platform/math/math.h"
#include "platform/scene/node.h"

namespace platform {

float SimulatedCompass::trueHeading() const {
  if (!enabled_) return 0.f;
  // Yaw 10 with northYaw 30 and no drift gives -20, which wraps to 340.
  if (const Node* device = device_.get())
    return math::Repeat360(device->eulerAngles().y - northYaw_ + drift_);
  return math::Repeat360(heading_ + drift_);
}

void SimulatedCompass::SetTrueHeading(float degrees) {
  heading_ = degrees;
  device_ = Weak<const Node>();
}

void SimulatedCompass::Follow(const Node* device, float northYaw) {
  device_ = Weak<const Node>(device);
  northYaw_ = northYaw;
}

}  // namespace platform
