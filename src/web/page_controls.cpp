#include "web/page_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ar/simulated_yard_provider.h"
#include "platform/input/touch_input.h"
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
constexpr int kFinger = 0, kPinchA = 1, kPinchB = 2;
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

void PageControls::Apply(const std::vector<PageEvent>& events, float seconds) {
  for (const PageEvent& e : events) {
    switch (e.kind) {
      case PageEvent::Kind::PointerDown:
        if (e.button == 2) {
          if (fingerDown_) touch_.Release(kFinger), fingerDown_ = false;
          EndPinch();
          rightDrag_ = true;
          directionKnown_ = false;
          dragStart_ = e.position;
        } else if (!pinching_) {
          touch_.Press(kFinger, e.position);
          fingerDown_ = true;
        }
        break;
      case PageEvent::Kind::PointerMove:
        if (rightDrag_) {
          const Vec2 d = e.position - dragStart_;
          if (!directionKnown_ && glm::length(d) > 4.f) {
            // The drag's first direction decides the pinch's: across or up the screen.
            StartPinch(dragStart_, std::abs(d.y) > std::abs(d.x) || e.shift);
            directionKnown_ = true;
          }
          if (pinching_) SpreadPinch(kStartSpread + (pinchVertical_ ? d.y : d.x));
        } else if (fingerDown_) {
          touch_.Move(kFinger, e.position);
        }
        break;
      case PageEvent::Kind::PointerUp:
        if (e.button == 2 || rightDrag_) {
          EndPinch();
          rightDrag_ = false;
        } else if (fingerDown_) {
          touch_.Move(kFinger, e.position);
          touch_.Release(kFinger);
          fingerDown_ = false;
        }
        break;
      case PageEvent::Kind::Wheel:
        if (fingerDown_ || rightDrag_) break;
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
        keys_.clear();
        if (fingerDown_) touch_.Release(kFinger), fingerDown_ = false;
        EndPinch();
        break;
    }
  }
  if (pinching_ && !rightDrag_ && (wheelIdle_ += seconds) > kWheelEnds) EndPinch();
  MovePhone(seconds);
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
  if (forward == 0.f && right == 0.f && up == 0.f && turn == 0.f && tilt == 0.f) return;

  platform::Pose pose = phone_.devicePose();
  // Walking keeps to the ground: forward is the view's heading, whatever the tilt.
  Vec3 ahead = pose.rotation * platform::math::kForward;
  ahead.y = 0.f;
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : platform::math::kForward;
  const Vec3 side = glm::normalize(glm::cross(platform::math::kUp, ahead));
  pose.position += (ahead * forward + side * right) * walkSpeed * seconds;
  pose.position.y = std::clamp(pose.position.y + up * walkSpeed * 0.5f * seconds, 0.2f, 4.f);
  if (turn != 0.f)
    pose.rotation =
        platform::math::AngleAxis(turn * turnSpeed * seconds, platform::math::kUp) * pose.rotation;
  if (tilt != 0.f) {
    // About the phone's own right-hand axis; never past looking straight up or down.
    const Vec3 across = pose.rotation * platform::math::kRight;
    const platform::Quat tilted =
        platform::math::AngleAxis(-tilt * turnSpeed * 0.5f * seconds, across) * pose.rotation;
    if (std::abs((tilted * platform::math::kForward).y) < 0.97f) pose.rotation = tilted;
  }
  phone_.SetDevicePose(pose);
}

}  // namespace parvel
