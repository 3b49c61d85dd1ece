#pragma once
// What a frame on screen may cost, and what it gets for it. A screen's frames are drawn only
// when their picture changes; while the picture moves, each drawn frame should fit `budget`
// seconds. Antialiasing follows the budget: all the samples where they are cheap (a GPU), none
// while moving where they are not (a software renderer), and all of them again once the picture
// stands still. When even a frame without samples overruns, the moving frame's pixels go down
// (never below `minScale` of the full size in each direction), and up again where there is
// room; a still picture is drawn at the full size. The caller lays the screen out anew then.
namespace platform {

class DrawBudget {
 public:
  explicit DrawBudget(int fullSamples = 4, double budget = 1.0 / 30.0)
      : fullSamples_(fullSamples), budget_(budget) {}

  // The samples of the next frame drawn: `still` when its picture has not changed for a while.
  int SamplesFor(bool still) const;
  // A frame drawn right after another with `samples`, `seconds` after it (what the screen could
  // show in that time: the cost of a frame while moving).
  void Measured(int samples, double seconds);
  // The share of the full size (in each direction) a moving frame is drawn at, 1 at the start.
  double scale() const { return scale_; }
  double minScale = 0.5;

  double budget() const { return budget_; }
  // The running mean of a moving frame's cost with and without samples (0 until measured).
  double fullCost() const { return full_.mean; }
  double plainCost() const { return plain_.mean; }

 private:
  struct Mean {
    double mean = 0.0;
    int count = 0;
    void Add(double v);
  };
  int fullSamples_;
  double budget_;
  Mean full_, plain_;
  double scale_ = 1.0;
  bool samplesWhileMoving_ = true;
};

}  // namespace platform
