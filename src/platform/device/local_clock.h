#pragma once
// The phone's local date and time. The simulated phone's clock starts at a set moment and runs
// with the frame clock, so that a headless run sees the same sun every time it is played.
#include <ctime>

namespace platform {

struct LocalTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalTime Now() const = 0;
};

class SimulatedLocalClock : public LocalClock {
 public:
  // The start plus the whole seconds run since.
  LocalTime Now() const override;
  void SetStart(const LocalTime& start) {
    start_ = start;
    elapsed_ = 0.0;
  }
  void Advance(double seconds) { elapsed_ += seconds; }

 private:
  // Midsummer late morning: the sun high over the yard.
  LocalTime start_{2026, 6, 21, 11, 0, 0};
  double elapsed_ = 0.0;
};

}  // namespace platform
