#pragma once
// One short vibration of the device.

namespace platform {

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate() = 0;
};

class SimulatedVibration : public Vibration {
 public:
  void Vibrate() override { ++count_; }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace platform
