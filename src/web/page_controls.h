#pragma once
// The user's hands on the page. Every finger on a touch screen (Pointer Events) is a finger of
// the app: drags, two-finger pinches, list scrolling. A mouse is one finger; its wheel or a
// right-drag is two fingers pinching (held Shift, or a mostly vertical drag, pinches
// vertically). Keys walk the phone through the simulated yard: W/S or Up/Down forward and back,
// A/D sideways, Left/Right turn, Q/E down and up, R/F tilt up and down. In the steps where the
// scene takes no drags (the wall flow's aim), a drag that starts off the controls turns and
// tilts the phone instead, so that a phone without AR can aim by touch alone.
#include <map>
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

  // The page's events since the last animation frame, then the held keys for the `frames`
  // simulated steps of `step` seconds that follow.
  void Apply(const std::vector<platform::web::PageEvent>& events, int frames, float step);
  // Whether a drag off the controls looks around (the app's state takes no drags of the scene).
  void SetLookAround(bool on) { lookAround_ = on; }
  // A tap at a pixel: pressed now, lifted once a simulated frame has seen it.
  void Tap(platform::Vec2 pixel);

  // Walking speed (m/s) and turning speed (degrees/s) of the keys.
  float walkSpeed = 1.2f;
  float turnSpeed = 60.f;
  // Degrees the phone turns for a drag across the whole screen's height (about its field of
  // view, so that the yard follows the finger).
  float lookDegreesPerScreen = 60.f;

 private:
  void Press(int finger, platform::Vec2 at);
  void Lift(int finger, platform::Vec2 at);
  void StartPinch(platform::Vec2 centre, bool vertical);
  void SpreadPinch(float spread);
  void EndPinch();
  void Look(platform::Vec2 delta);
  void TurnPhone(float yawDegrees, float tiltDegrees);
  void MovePhone(float seconds);
  void EndAll();
  // True when a focused text field took the key.
  bool TypeInto(const platform::web::PageEvent& key);

  platform::TouchInput& touch_;
  platform::SimulatedYardProvider& phone_;
  platform::UiSystem& ui_;
  std::set<std::string> keys_;
  // The browser's pointers that are fingers of the app, by pointerId; and the one that looks.
  std::map<int, int> fingers_;
  int looking_ = -1;
  platform::Vec2 lookLast_{0.f};
  bool lookAround_ = false;
  // Fingers lifted before any simulated frame saw them down, lifted after one has; `armed` once
  // a frame has run.
  struct Lifting {
    int finger;
    platform::Vec2 at;
    bool armed;
  };
  std::vector<Lifting> lifting_;
  std::set<int> pressedUnseen_;
  // The mouse's pinch: two fingers about a centre, `spread_` apart along the horizontal or the
  // vertical.
  bool pinching_ = false, pinchVertical_ = false, rightDrag_ = false, directionKnown_ = false;
  platform::Vec2 pinchCentre_{0.f}, dragStart_{0.f};
  float spread_ = 0.f;
  float wheelIdle_ = 0.f;
};

}  // namespace parvel
