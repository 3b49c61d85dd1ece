#pragma once
// The simulated clock: a headless run advances one fixed step a frame, so runs are repeatable.

namespace platform {

struct Clock {
  double time = 0.0;          // scaled seconds since start, at the start of this frame
  double unscaledTime = 0.0;  // seconds since start regardless of the time scale
  float deltaTime = 0.f;      // frame time (0 on the first frame)
  float unscaledDeltaTime = 0.f;
  float timeScale = 1.f;
  long long frameCount = 0;  // frames begun so far
  int targetFrameRate = -1;  // -1: the platform default
  float defaultStep = 1.f / 45.f;

  // Length of the next frame: 1 / target frame rate when one is set.
  float Step() const { return targetFrameRate > 0 ? 1.f / static_cast<float>(targetFrameRate) : defaultStep; }
};

}  // namespace platform
