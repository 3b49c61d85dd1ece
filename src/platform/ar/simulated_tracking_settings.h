#pragma once
// How the simulated tracker behaves: how long a surface must be seen before it is found, how
// planes grow, how large and how lasting their height error is, and how many feature points
// a frame yields. An environment file may override any of these under "tracking".
#include <cstdint>

namespace platform {

struct SimulatedTrackingSettings {
  uint64_t seed = 1;
  float detectionSeconds = 1.0f;      // time in view before a surface is found
  float detectionJitter = 0.15f;      // +- seconds, drawn per surface from the seed
  float initialHalfSize = 0.3f;       // metres; a new plane is first reported this small
  float growthPerSecond = 0.8f;       // metres of half size gained per second in view
  int updateEveryFrames = 5;          // a seen plane is updated at most this often
  float heightError = 0.02f;          // metres, amplitude of the error when found
  float settledHeightError = 0.001f;  // metres, amplitude once settled
  float settleSeconds = 1.5f;         // time constant of the settling
  float maxRange = 15.f;              // metres; nothing farther is seen
  int featurePointsPerFrame = 40;
  bool detectVertical = false;  // also report the facade as a vertical plane
};

}  // namespace platform
