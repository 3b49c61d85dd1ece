/*
 * Queues finger events and turns them into finger state once a frame. Press, Move and Release only
 * append to pending_; Sample replays that queue against fingers_, and the static functions compute
 * on the copies that GetFingers hands out. Between two samples the finger state stays as it is,
 * however many events arrive.
 */
#include "platform/input/touch_input.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/runtime/world.h"

namespace platform {

TouchInput::~TouchInput() {
  Detach();
}

// Detaching first keeps at most one hook per input. The hook captures this, so it must be gone
// before the object dies, which the destructor sees to; the world has to outlive the attachment.
void TouchInput::AttachTo(World& world) {
  Detach();
  world_ = &world;
  hook_ = world.AddFrameHook(FramePhase::Input, [this] { Sample(world_->clock().deltaTime); });
}

void TouchInput::Detach() {
  if (world_) world_->RemoveFrameHook(hook_);
  world_ = nullptr;
  hook_ = 0;
}

void TouchInput::Press(int id, Vec2 screen) {
  pending_.push_back({Kind::Press, id, screen});
}
void TouchInput::Move(int id, Vec2 screen) {
  pending_.push_back({Kind::Move, id, screen});
}
void TouchInput::Release(int id) {
  pending_.push_back({Kind::Release, id, {}});
}
// Queues releases instead of clearing fingers_, so that the next Sample still reports these
// fingers in fingersUp(). An id listed twice does no harm: its second release finds no finger.
void TouchInput::ReleaseAll() {
  std::vector<int> ids;
  for (const auto& f : fingers_) ids.push_back(f.id);
  // Fingers pressed since the last sample go too.
  for (const auto& p : pending_)
    if (p.kind == Kind::Press) ids.push_back(p.id);
  for (int id : ids) Release(id);
}

bool TouchInput::OverGui(Vec2 p) const {
  if (!isOverGui) return false;
  // A test that throws counts as not over a control, so Sample can still finish the frame.
  try {
    return isOverGui(p);
  } catch (const std::exception& e) {
    LogLine(std::string("Touch: the over-control test failed: ") + e.what());
    return false;
  }
}

void TouchInput::Sample(float deltaTime) {
  up_.clear();
  // The old position is saved before any event is applied, so several moves in one frame add up:
  // from x = 10 by way of 14 to 20 gives a delta of 10.
  for (auto& f : fingers_) {
    f.lastScreenPosition = f.screenPosition;
    f.age += deltaTime;
  }
  // The queue is taken out first: an event fed by the isOverGui callback during the loop waits for
  // the next sample.
  auto pending = std::move(pending_);
  pending_.clear();
  for (const auto& p : pending) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == p.id; });
    switch (p.kind) {
      case Kind::Press:
        if (it != fingers_.end()) {
          it->screenPosition = p.position;
        } else {
          Finger f;
          f.id = p.id;
          f.screenPosition = f.lastScreenPosition = f.startScreenPosition = p.position;
          f.startedOverGui = OverGui(p.position);
          fingers_.push_back(f);
        }
        break;
      case Kind::Move:
        if (it != fingers_.end()) it->screenPosition = p.position;
        break;
      // A finger pressed and released between two samples shows up only in up_, never in
      // GetFingers.
      case Kind::Release:
        if (it != fingers_.end()) {
          up_.push_back(*it);
          fingers_.erase(it);
        }
        break;
    }
  }
  for (auto& f : fingers_) f.isOverGui = OverGui(f.screenPosition);
}

std::vector<Finger> TouchInput::GetFingers(bool ignoreStartedOverGui, bool ignoreOverGui) const {
  std::vector<Finger> out;
  for (const auto& f : fingers_) {
    if (ignoreStartedOverGui && f.startedOverGui) continue;
    if (ignoreOverGui && f.isOverGui) continue;
    out.push_back(f);
  }
  return out;
}

Vec2 TouchInput::GetScreenCenter(const std::vector<Finger>& fingers) {
  if (fingers.empty()) return Vec2(0.f);
  Vec2 sum(0.f);
  for (const auto& f : fingers) sum += f.screenPosition;
  return sum / static_cast<float>(fingers.size());
}

Vec2 TouchInput::GetLastScreenCenter(const std::vector<Finger>& fingers) {
  if (fingers.empty()) return Vec2(0.f);
  Vec2 sum(0.f);
  for (const auto& f : fingers) sum += f.lastScreenPosition;
  return sum / static_cast<float>(fingers.size());
}

Vec2 TouchInput::GetScreenDelta(const std::vector<Finger>& fingers) {
  if (fingers.empty()) return Vec2(0.f);
  Vec2 sum(0.f);
  for (const auto& f : fingers) sum += f.screenDelta();
  return sum / static_cast<float>(fingers.size());
}

// Both sums run over the same fingers, so their ratio needs no division by the count. Fingers at x
// = 0 and 10 that move to -5 and 15 have sums 10 and 20, a scale of 2.
float TouchInput::GetPinchScale(const std::vector<Finger>& fingers) {
  if (fingers.size() < 2) return 1.f;
  const Vec2 c = GetScreenCenter(fingers), lc = GetLastScreenCenter(fingers);
  float spread = 0.f, last = 0.f;
  for (const auto& f : fingers) {
    spread += glm::length(f.screenPosition - c);
    last += glm::length(f.lastScreenPosition - lc);
  }
  if (!(last > 0.f)) return 1.f;
  return spread / last;
}

}  // namespace platform
