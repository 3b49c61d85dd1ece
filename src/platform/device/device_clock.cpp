#include "platform/device/device_clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {

int64_t SystemDeviceClock::localSeconds() const {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // The local broken-down time read back as if it were UTC gives the seconds of the local clock.
  return static_cast<int64_t>(timegm(&local));
}

int64_t SimulatedDeviceClock::localSeconds() const {
  return start_ + static_cast<int64_t>(std::floor(elapsed_));
}

void SimulatedDeviceClock::SetLocalSeconds(int64_t seconds) {
  start_ = seconds;
  elapsed_ = 0.0;
}

void SimulatedDeviceClock::Advance(double seconds) {
  if (seconds > 0.0) elapsed_ += seconds;
}

}  // namespace platform
