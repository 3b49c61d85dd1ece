/*
 * Plays a scripted location request: Start resets the wait, then Advance counts time until the
 * outcome is due.
 */
#include "platform/device/location_service.h"

namespace platform {

void SimulatedLocationService::Start(float desiredAccuracyInMeters, float updateDistanceInMeters) {
  ++starts_;
  desiredAccuracy_ = desiredAccuracyInMeters;
  updateDistance_ = updateDistanceInMeters;
  waited_ = 0.0;
  status_ = enabled_ ? LocationServiceStatus::Initializing : LocationServiceStatus::Failed;
  // A zero delay settles within Start itself.
  Advance(0.0);
}

void SimulatedLocationService::Advance(double seconds) {
  if (status_ != LocationServiceStatus::Initializing) return;
  waited_ += seconds;
  // The tolerance absorbs rounding: ten steps of 0.1 sum to just under 1.0.
  if (outcome_ == Outcome::Never || waited_ + 1e-9 < delay_) return;
  status_ = outcome_ == Outcome::Fix ? LocationServiceStatus::Running : LocationServiceStatus::Failed;
  if (status_ == LocationServiceStatus::Running) fix_.timestamp = waited_;
}

}  // namespace platform
