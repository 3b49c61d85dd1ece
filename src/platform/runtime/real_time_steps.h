#pragma once
// A fixed-step simulation on a screen with real time: the time between the screen's frames is
// simulated in whole steps, so the simulation keeps to real time however seldom a frame is
// drawn; what is left over waits for the next frame. After a long stall (a hidden page, a slow
// start) no more than `maxBehind` seconds are caught up: the rest is let go.
namespace platform {

class RealTimeSteps {
 public:
  RealTimeSteps(double step, double maxBehind) : step_(step), maxBehind_(maxBehind) {}

  // Real seconds since the last call; the whole steps to simulate now.
  int Advance(double seconds);
  // Seconds not yet simulated (less than one step after Advance unless capped).
  double behind() const { return behind_; }
  // Seconds of real time let go after stalls since the start.
  double dropped() const { return dropped_; }

 private:
  double step_;
  double maxBehind_;
  double behind_ = 0.0;
  double dropped_ = 0.0;
};

}  // namespace platform
