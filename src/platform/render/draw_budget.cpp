#include "platform/render/draw_budget.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Frames measured before a mean decides anything: one slow frame (an upload, a new shader)
// says little.
constexpr int kDecideAfter = 3;
// A frame may overrun its budget by this much before the frame gets smaller; one that needs
// less than kRoom of it grows again.
constexpr double kOverrun = 1.25;
constexpr double kRoom = 0.5;
// The steps of the scale: towards the size whose pixels fit the budget, at most halving it.
constexpr double kLargestCut = 0.5, kSmallestCut = 0.9, kGrowth = 1.15;
}  // namespace

void DrawBudget::Mean::Add(double v) {
  ++count;
  // The mean of the first frames, then a running mean that follows the machine's load.
  const double weight = count < kDecideAfter ? 1.0 / count : 0.2;
  mean += (v - mean) * weight;
}

int DrawBudget::SamplesFor(bool still) const {
  return still || samplesWhileMoving_ ? fullSamples_ : 0;
}

void DrawBudget::Measured(int samples, double seconds) {
  if (!(seconds > 0.0)) return;
  if (samples > 0) {
    full_.Add(seconds);
    if (full_.count >= kDecideAfter && full_.mean > budget_) samplesWhileMoving_ = false;
    return;
  }
  plain_.Add(seconds);
  if (plain_.count < kDecideAfter) return;
  const double was = scale_;
  if (plain_.mean > budget_ * kOverrun)
    scale_ =
        std::max(minScale, scale_ * std::clamp(std::sqrt(budget_ / plain_.mean), kLargestCut, kSmallestCut));
  else if (plain_.mean < budget_ * kRoom)
    scale_ = std::min(1.0, scale_ * kGrowth);
  // A frame of another size is measured afresh.
  if (scale_ != was) plain_ = Mean{};
}

}  // namespace platform
