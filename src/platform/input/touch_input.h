#pragma once
// Touches: the fingers on the screen with their positions in pixels (origin lower left), the
// average movement since the previous frame and the pinch scale. The session driver and tests
// feed finger events between frames; Sample(), in the input phase of the frame, makes them
// current. Whether a screen point is over a user-interface control is asked of a seam that
// the widget toolkit fills.
#include <functional>
#include <vector>

#include "platform/math/math.h"

namespace platform {

class World;

struct Finger {
  int id = 0;
  Vec2 screenPosition{0.f};
  Vec2 lastScreenPosition{0.f};   // at the previous frame (the press position on its first frame)
  Vec2 startScreenPosition{0.f};  // where it went down
  bool startedOverGui = false;
  bool isOverGui = false;  // at the current position, as of this frame
  float age = 0.f;         // seconds since it went down
  Vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
};

class TouchInput {
 public:
  TouchInput() = default;
  ~TouchInput();
  TouchInput(const TouchInput&) = delete;
  TouchInput& operator=(const TouchInput&) = delete;

  // Samples once a frame in the world's input phase until detached (or destroyed).
  void AttachTo(World& world);
  void Detach();

  // Feeding, applied at the next Sample in the order given. Pressing a finger that is down
  // moves it; moving or lifting a finger that is not down is ignored.
  void Press(int id, Vec2 screen);
  void Move(int id, Vec2 screen);
  void Release(int id);
  void ReleaseAll();

  // Makes the fed events current; deltaTime ages the fingers.
  void Sample(float deltaTime = 0.f);

  // Answers whether a screen point lies over a user-interface control; none: never.
  std::function<bool(Vec2)> isOverGui;

  // Fingers down now, in the order they went down, optionally leaving out those that began
  // over a control and those over one now.
  std::vector<Finger> GetFingers(bool ignoreStartedOverGui = false, bool ignoreOverGui = false) const;
  // Fingers lifted in the last sample (with their final positions), for taps.
  const std::vector<Finger>& fingersUp() const { return up_; }

  // Average movement of the fingers since the previous frame, in pixels; zero for none.
  static Vec2 GetScreenDelta(const std::vector<Finger>& fingers);
  // Current spread / previous spread of the fingers about their centre; 1 when undefined
  // (fewer than two fingers, or no previous spread).
  static float GetPinchScale(const std::vector<Finger>& fingers);
  // Centre of the fingers now and at the previous frame.
  static Vec2 GetScreenCenter(const std::vector<Finger>& fingers);
  static Vec2 GetLastScreenCenter(const std::vector<Finger>& fingers);

 private:
  enum class Kind { Press, Move, Release };
  struct Pending {
    Kind kind;
    int id;
    Vec2 position;
  };
  bool OverGui(Vec2 p) const;

  std::vector<Finger> fingers_;
  std::vector<Finger> up_;
  std::vector<Pending> pending_;
  World* world_ = nullptr;
  int hook_ = 0;
};

}  // namespace platform
