#pragma once
// The device's satellite position. A provider stands behind it: the simulated one here takes
// its place and its timing from the environment and from scripts (tests, the session driver).
#include <optional>

namespace platform {

enum class LocationServiceStatus { Stopped, Initializing, Running, Failed };

struct LocationInfo {
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
  double horizontalAccuracy = 0.0;
  double timestamp = 0.0;  // seconds
};

class LocationService {
 public:
  virtual ~LocationService() = default;
  virtual bool isEnabledByUser() const = 0;
  virtual LocationServiceStatus status() const = 0;
  virtual void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) = 0;
  virtual void Stop() = 0;
  // The last fix (meaningful while Running).
  virtual LocationInfo lastData() const = 0;
};

// Scripted provider: a fix that comes after a delay in simulated seconds, never comes, or fails.
class SimulatedLocationService : public LocationService {
 public:
  enum class Outcome { Fix, Never, Fail };

  void SetEnabledByUser(bool enabled) { enabled_ = enabled; }
  // What the next Start leads to, and after how many seconds of Advance.
  void Script(Outcome outcome, double delaySeconds, LocationInfo fix = {}) {
    outcome_ = outcome;
    delay_ = delaySeconds;
    fix_ = fix;
  }
  void SetFix(const LocationInfo& fix) { fix_ = fix; }
  // Called once a frame with the frame time.
  void Advance(double seconds);

  bool isEnabledByUser() const override { return enabled_; }
  LocationServiceStatus status() const override { return status_; }
  void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) override;
  void Stop() override { status_ = LocationServiceStatus::Stopped; }
  LocationInfo lastData() const override {
    return status_ == LocationServiceStatus::Running ? fix_ : LocationInfo{};
  }
  int startCount() const { return starts_; }
  float desiredAccuracy() const { return desiredAccuracy_; }
  float updateDistance() const { return updateDistance_; }

 private:
  bool enabled_ = true;
  Outcome outcome_ = Outcome::Fix;
  double delay_ = 1.0;
  double waited_ = 0.0;
  int starts_ = 0;
  float desiredAccuracy_ = 0.f;
  float updateDistance_ = 0.f;
  LocationInfo fix_{};
  LocationServiceStatus status_ = LocationServiceStatus::Stopped;
};

}  // namespace platform
