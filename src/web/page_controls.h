#pragma once
// The desktop's hands on the page: the mouse is one finger, the wheel or a right-drag two
// fingers pinching (held Shift, or a mostly vertical drag, pinches vertically), and the keys
// walk the phone through the simulated yard: W/S or Up/Down forward and back, A/D sideways,
// Left/Right turn, Q/E down and up, R/F tilt up and down. While a text field of the app has the
// focus, the keys type into it instead (Backspace deletes, Enter ends the editing).
#include <set>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/web/page.h"

namespace platform {
class TouchInput;
class SimulatedYardProvider;
class UiSystem;
}  // namespace platform

namespace parvel {

class PageControls {
 public:
  PageControls(platform::TouchInput& touch, platform::SimulatedYardProvider& phone, platform::UiSystem& ui);

  // The page's events since the last frame, then the held keys for a frame of `seconds`.
  void Apply(const std::vector<platform::web::PageEvent>& events, float seconds);

  // Walking speed (m/s) and turning speed (degrees/s) of the keys.
  float walkSpeed = 1.2f;
  float turnSpeed = 60.f;

 private:
  void StartPinch(platform::Vec2 centre, bool vertical);
  void SpreadPinch(float spread);
  void EndPinch();
  void MovePhone(float seconds);
  // True when a focused text field took the key.
  bool TypeInto(const platform::web::PageEvent& key);

  platform::TouchInput& touch_;
  platform::SimulatedYardProvider& phone_;
  platform::UiSystem& ui_;
  std::set<std::string> keys_;
  bool fingerDown_ = false;
  // Two fingers about a centre, `spread_` apart along the horizontal or the vertical.
  bool pinching_ = false, pinchVertical_ = false, rightDrag_ = false, directionKnown_ = false;
  platform::Vec2 pinchCentre_{0.f}, dragStart_{0.f};
  float spread_ = 0.f;
  float wheelIdle_ = 0.f;
};

}  // namespace parvel
