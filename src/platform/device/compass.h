#pragma once
// The device compass: true heading in degrees from true north, clockwise. The simulated provider
// takes a scripted heading, or follows a device node's yaw against the scene yaw of true north.
#include "platform/scene/component.h"

namespace platform {

class Node;

class Compass {
 public:
  virtual ~Compass() = default;
  virtual bool enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Readings compensated for the screen orientation.
  virtual bool compensateSensors() const = 0;
  virtual void SetCompensateSensors(bool compensate) = 0;
  // [0, 360); 0 while the compass is disabled.
  virtual float trueHeading() const = 0;
};

class SimulatedCompass : public Compass {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool compensateSensors() const override { return compensate_; }
  void SetCompensateSensors(bool compensate) override { compensate_ = compensate; }
  float trueHeading() const override;

  // A fixed heading (stops following a node).
  void SetTrueHeading(float degrees);
  // Heading = the device node's yaw minus northYaw, the scene yaw at which true north lies; an
  // extra error (drift) is added on top.
  void Follow(const Node* device, float northYaw);
  void SetNorthYaw(float northYaw) { northYaw_ = northYaw; }
  void SetDrift(float degrees) { drift_ = degrees; }

 private:
  bool enabled_ = false;
  bool compensate_ = false;
  float heading_ = 0.f;
  float northYaw_ = 0.f;
  float drift_ = 0.f;
  Weak<const Node> device_;
};

}  // namespace platform
