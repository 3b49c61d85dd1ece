#pragma once
// The phone's wall clock: the local date and time the phone shows, as seconds since
// 1970-01-01 00:00:00 of the same local clock (no time zone). The system provider reads the
// device's clock; the simulated one starts at a set local time and runs on with the frames, so a
// headless run shows the same date and time whenever it is played.
#include <cstdint>

namespace platform {

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  virtual int64_t localSeconds() const = 0;
};

class SystemDeviceClock : public DeviceClock {
 public:
  int64_t localSeconds() const override;
};

class SimulatedDeviceClock : public DeviceClock {
 public:
  int64_t localSeconds() const override;
  // Sets the time the clock shows now; it runs on from there.
  void SetLocalSeconds(int64_t seconds);
  // Negative steps are ignored: a wall clock does not run backwards.
  void Advance(double seconds);

 private:
  int64_t start_ = 0;
  double elapsed_ = 0.0;
};

}  // namespace platform
