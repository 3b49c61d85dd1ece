#pragma once
// The gyroscope's user acceleration (gravity removed), in g along the device axes.
#include "platform/math/math.h"

namespace platform {

class Gyroscope {
 public:
  virtual ~Gyroscope() = default;
  virtual bool enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Zero while disabled.
  virtual Vec3 userAcceleration() const = 0;
};

class SimulatedGyroscope : public Gyroscope {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  Vec3 userAcceleration() const override { return enabled_ ? acceleration_ : Vec3(0.f); }
  // What the session driver's phone moves give.
  void SetUserAcceleration(const Vec3& a) { acceleration_ = a; }

 private:
  bool enabled_ = false;
  Vec3 acceleration_{0.f};
};

}  // namespace platform
