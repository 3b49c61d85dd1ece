#pragma once
// The steps a scenario can hold, each with its fields typed and checked when the scenario is
// read. Each struct names its "do" in kDo; the driver plays each one in an overload of its own.
// content/scenarios/README.md describes the fields as a scenario's author writes them.
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/math.h"

namespace parvel {

// Where a finger goes: pixels from the lower left, fractions of the screen, or a control's centre.
// An offset (a drag's "by") is pixels or fractions, never a control.
struct StepPoint {
  enum class Kind { Pixels, Screen, Control };
  Kind kind = Kind::Pixels;
  platform::Vec2 xy{0.f, 0.f};
  std::string control;
};

struct WaitStep {
  static constexpr const char* kDo = "wait";
  std::optional<int> frames;  // wins over seconds
  double seconds = 0.0;
};

struct WaitForStep {
  static constexpr const char* kDo = "waitFor";
  std::optional<std::string> state;  // else the control
  std::string control;
  bool visible = true;
  double timeout = 10.0;
};

struct MovePhoneStep {
  static constexpr const char* kDo = "movePhone";
  platform::Vec3 position{0.f, 0.f, 0.f};
  platform::Vec3 lookAt{0.f, 0.f, 0.f};
  double seconds = 0.0;  // 0: at once
};

struct TapStep {
  static constexpr const char* kDo = "tap";
  std::string control;
  // Tapped instead where the control is there but takes no tap (the choice already made).
  std::optional<std::string> orElse;
};

struct TouchStep {
  static constexpr const char* kDo = "touch";
  enum class Gesture { Tap, Drag, Pinch };
  Gesture gesture = Gesture::Tap;
  StepPoint at;    // tap
  StepPoint from;  // drag
  StepPoint to;    // drag, unless by
  std::optional<StepPoint> by;
  StepPoint center;  // pinch
  float fromSpread = 0.f, toSpread = 0.f;
  double seconds = 0.25;
};

struct TypeStep {
  static constexpr const char* kDo = "type";
  std::string control;
  std::string text;
};

struct ToggleStep {
  static constexpr const char* kDo = "toggle";
  std::string control;
  bool on = false;
};

struct SliderStep {
  static constexpr const char* kDo = "slider";
  std::string control;
  float value = 0.f;
};

struct PictureStep {
  static constexpr const char* kDo = "picture";
  std::string name;  // one plain file name segment
};

struct SettingStep {
  static constexpr const char* kDo = "setting";
  std::string key;
  std::string text;  // may be a password: never described
};

struct PhotoStep {
  static constexpr const char* kDo = "photo";
  std::string file;  // relative to the content folder unless absolute
};

struct ShadeDayStep {
  static constexpr const char* kDo = "shadeDay";
  std::string tab;  // the sun tab's path
  bool map = true;
  bool play = true;
};

// What a marks step does on the marking screen, in this order: lift a held finger (a slow tap),
// tap the next marks, drag one mark, hold a finger down (the magnifier shows), type the width,
// confirm (and expect a refusal), turn the dial, and go on.
struct MarksStep {
  static constexpr const char* kDo = "marks";
  std::vector<glm::dvec2> points;  // photo pixels
  int dragMark = 0;                // 1 to 4; 0: none
  glm::dvec2 dragTo{0.0};
  std::optional<glm::dvec2> hold;
  std::optional<double> width;  // centimetres between the foot marks
  bool confirm = false;
  std::optional<std::string> refused;
  std::optional<float> facing;
  bool done = false;
};

struct ExpectStep {
  static constexpr const char* kDo = "expect";
  std::optional<std::string> state;
  std::optional<std::string> control;
  std::optional<std::string> text;
  std::optional<bool> visible;
};

using StepAction =
    std::variant<WaitStep, WaitForStep, MovePhoneStep, TapStep, TouchStep, TypeStep, ToggleStep, SliderStep,
                 ShadeDayStep, PictureStep, SettingStep, PhotoStep, MarksStep, ExpectStep>;

}  // namespace parvel
