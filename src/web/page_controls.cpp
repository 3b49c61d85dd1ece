#include "web/page_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ar/simulated_yard_provider.h"
#include "platform/input/touch_input.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace parvel {

using platform::Vec2;
using platform::Vec3;
using platform::web::PageEvent;

namespace {
constexpr float kStartSpread = 240.f;  // pixels between the two fingers of a pinch at its start
constexpr float kMinSpread = 24.f;
constexpr float kWheelPixelsPerLine = 16.f;
constexpr float kWheelEnds = 0.2f;  // seconds without a wheel turn that lift the pinch's fingers
// The app's fingers: the mouse's, the two of its pinch, a tap of the page, then the screen's.
constexpr int kMouseFinger = 0, kPinchA = 1, kPinchB = 2, kTapFinger = 3, kFirstTouch = 4;
constexpr int kMaxTouches = 10;
}  // namespace

PageControls::PageControls(platform::TouchInput& touch, platform::SimulatedYardProvider& phone,
                           platform::UiSystem& ui)
    : touch_(touch), phone_(phone), ui_(ui) {}

bool PageControls::TypeInto(const PageEvent& key) {
  platform::InputField* field = ui_.focusedField();
  if (!field || !field->isFocused()) return false;
  if (key.key == "Backspace")
    field->Backspace();
  else if (key.text == "\n" || key.key == "Escape")
    field->DeactivateInputField();
  else if (!key.text.empty())
    field->Type(key.text);
  return true;
}

void PageControls::Press(int finger, Vec2 at) {
  touch_.Press(finger, at);
  pressedUnseen_.insert(finger);
}

void PageControls::Lift(int finger, Vec2 at) {
  touch_.Move(finger, at);
  // A tap quicker than a frame would go down and up unseen: it is lifted after a frame.
  if (pressedUnseen_.count(finger))
    lifting_.push_back({finger, at, false});
  else
    touch_.Release(finger);
}

void PageControls::Tap(Vec2 pixel) {
  Press(kTapFinger, pixel);
  Lift(kTapFinger, pixel);
}

void PageControls::StartPinch(Vec2 centre, bool vertical) {
  pinching_ = true;
  pinchVertical_ = vertical;
  pinchCentre_ = centre;
  spread_ = kStartSpread;
  SpreadPinch(spread_);
}

void PageControls::SpreadPinch(float spread) {
  spread_ = std::max(kMinSpread, spread);
  const Vec2 half = pinchVertical_ ? Vec2(0.f, spread_ * 0.5f) : Vec2(spread_ * 0.5f, 0.f);
  touch_.Press(kPinchA, pinchCentre_ - half);
  touch_.Press(kPinchB, pinchCentre_ + half);
}

void PageControls::EndPinch() {
  if (!pinching_) return;
  touch_.Release(kPinchA);
  touch_.Release(kPinchB);
  pinching_ = false;
  rightDrag_ = false;
}

void PageControls::EndAll() {
  keys_.clear();
  for (const auto& [pointer, finger] : fingers_) touch_.Release(finger);
  fingers_.clear();
  looking_ = -1;
  EndPinch();
}

void PageControls::Apply(const std::vector<PageEvent>& events, int frames, float step) {
  // Lifts held back for a frame that has now run.
  std::erase_if(lifting_, [this](const Lifting& l) {
    if (l.armed) touch_.Release(l.finger);
    return l.armed;
  });
  // The page gives positions as shares of the screen: the screen's size may have changed since.
  const Vec2 size = ui_.screen().size();
  for (PageEvent e : events) {
    e.position *= size;
    switch (e.kind) {
      case PageEvent::Kind::PointerDown: {
        if (e.mouse && e.button == 2) {
          if (fingers_.erase(e.pointer)) touch_.Release(kMouseFinger);
          EndPinch();
          rightDrag_ = true;
          directionKnown_ = false;
          dragStart_ = e.position;
          break;
        }
        if (pinching_ || fingers_.count(e.pointer)) break;
        // The first finger off the controls in a step that aims looks around.
        if (lookAround_ && fingers_.empty() && looking_ < 0 && !ui_.IsOverControl(e.position)) {
          looking_ = e.pointer;
          lookLast_ = e.position;
          break;
        }
        if (looking_ >= 0) break;
        int finger = kMouseFinger;
        if (!e.mouse) {
          finger = kFirstTouch;
          while (finger < kFirstTouch + kMaxTouches &&
                 std::any_of(fingers_.begin(), fingers_.end(),
                             [finger](const auto& f) { return f.second == finger; }))
            ++finger;
          if (finger == kFirstTouch + kMaxTouches) break;
        }
        fingers_[e.pointer] = finger;
        Press(finger, e.position);
        break;
      }
      case PageEvent::Kind::PointerMove:
        if (e.pointer == looking_) {
          Look(e.position - lookLast_);
          lookLast_ = e.position;
        } else if (rightDrag_ && e.mouse) {
          const Vec2 d = e.position - dragStart_;
          if (!directionKnown_ && glm::length(d) > 4.f) {
            // The drag's first direction decides the pinch's: across or up the screen.
            StartPinch(dragStart_, std::abs(d.y) > std::abs(d.x) || e.shift);
            directionKnown_ = true;
          }
          if (pinching_) SpreadPinch(kStartSpread + (pinchVertical_ ? d.y : d.x));
        } else if (auto it = fingers_.find(e.pointer); it != fingers_.end()) {
          touch_.Move(it->second, e.position);
        }
        break;
      case PageEvent::Kind::PointerUp:
      case PageEvent::Kind::PointerCancel:
        if (e.pointer == looking_) {
          if (e.kind == PageEvent::Kind::PointerUp) Look(e.position - lookLast_);
          looking_ = -1;
        } else if (e.mouse && (e.button == 2 || rightDrag_)) {
          EndPinch();
          rightDrag_ = false;
        } else if (auto it = fingers_.find(e.pointer); it != fingers_.end()) {
          if (e.kind == PageEvent::Kind::PointerUp)
            Lift(it->second, e.position);
          else
            touch_.Release(it->second);
          fingers_.erase(it);
        }
        break;
      case PageEvent::Kind::Wheel:
        if (!fingers_.empty() || rightDrag_ || looking_ >= 0) break;
        if (!pinching_) StartPinch(e.position, e.shift);
        // Turning the wheel away from the user spreads the fingers: the product grows.
        SpreadPinch(spread_ - e.wheel * kWheelPixelsPerLine);
        wheelIdle_ = 0.f;
        break;
      case PageEvent::Kind::KeyDown:
        if (!TypeInto(e)) keys_.insert(e.key);
        break;
      case PageEvent::Kind::KeyUp:
        keys_.erase(e.key);
        break;
      case PageEvent::Kind::Blur:
        EndAll();
        break;
      default:
        break;
    }
  }
  const float seconds = static_cast<float>(frames) * step;
  if (pinching_ && !rightDrag_ && (wheelIdle_ += seconds) > kWheelEnds) EndPinch();
  MovePhone(seconds);
  if (frames > 0) {
    // The frames about to run see every finger pressed so far.
    for (Lifting& l : lifting_) l.armed = true;
    pressedUnseen_.clear();
  }
}

void PageControls::Look(Vec2 delta) {
  const float height = std::max(1.f, ui_.screen().size().y);
  const float perPixel = lookDegreesPerScreen / height;
  // The yard follows the finger: a drag to the right turns the phone to the left, a drag up
  // tilts it down.
  TurnPhone(-delta.x * perPixel, -delta.y * perPixel);
}

void PageControls::TurnPhone(float yawDegrees, float tiltDegrees) {
  platform::Pose pose = phone_.devicePose();
  if (yawDegrees != 0.f)
    pose.rotation = platform::math::AngleAxis(yawDegrees, platform::math::kUp) * pose.rotation;
  if (tiltDegrees != 0.f) {
    // About the phone's own right-hand axis; never past looking straight up or down.
    const Vec3 across = pose.rotation * platform::math::kRight;
    const platform::Quat tilted = platform::math::AngleAxis(-tiltDegrees, across) * pose.rotation;
    if (std::abs((tilted * platform::math::kForward).y) < 0.97f) pose.rotation = tilted;
  }
  phone_.SetDevicePose(pose);
}

void PageControls::MovePhone(float seconds) {
  auto held = [this](const char* a, const char* b = nullptr) {
    return keys_.count(a) > 0 || (b && keys_.count(b) > 0);
  };
  const float forward = (held("KeyW", "ArrowUp") ? 1.f : 0.f) - (held("KeyS", "ArrowDown") ? 1.f : 0.f);
  const float right = (held("KeyD") ? 1.f : 0.f) - (held("KeyA") ? 1.f : 0.f);
  const float up = (held("KeyE") ? 1.f : 0.f) - (held("KeyQ") ? 1.f : 0.f);
  const float turn = (held("ArrowRight") ? 1.f : 0.f) - (held("ArrowLeft") ? 1.f : 0.f);
  const float tilt = (held("KeyR") ? 1.f : 0.f) - (held("KeyF") ? 1.f : 0.f);
  if (seconds <= 0.f || (forward == 0.f && right == 0.f && up == 0.f && turn == 0.f && tilt == 0.f)) return;

  platform::Pose pose = phone_.devicePose();
  // Walking keeps to the ground: forward is the view's heading, whatever the tilt.
  Vec3 ahead = pose.rotation * platform::math::kForward;
  ahead.y = 0.f;
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : platform::math::kForward;
  const Vec3 side = glm::normalize(glm::cross(platform::math::kUp, ahead));
  pose.position += (ahead * forward + side * right) * walkSpeed * seconds;
  pose.position.y = std::clamp(pose.position.y + up * walkSpeed * 0.5f * seconds, 0.2f, 4.f);
  phone_.SetDevicePose(pose);
  TurnPhone(turn * turnSpeed * seconds, tilt * turnSpeed * 0.5f * seconds);
}

}  // namespace parvel
