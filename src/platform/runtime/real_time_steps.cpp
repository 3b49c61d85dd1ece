#include "platform/runtime/real_time_steps.h"

#include <algorithm>
#include <cmath>

namespace platform {

int RealTimeSteps::Advance(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return 0;
  behind_ += seconds;
  if (behind_ > maxBehind_) {
    dropped_ += behind_ - maxBehind_;
    behind_ = maxBehind_;
  }
  // A hair of rounding must not cost a step: 3 steps of real time are 3 steps.
  const int steps = static_cast<int>(std::floor(behind_ / step_ + 1e-6));
  behind_ = std::max(0.0, behind_ - steps * step_);
  return steps;
}

}  // namespace platform
