#pragma once
// A scripted user: content/scenarios/<name>.json, {"name", "clock", "steps": [{"do": KIND, ...}]}.
// "clock" (optional): the phone's local date and time at start, "YYYY-MM-DD HH:MM:SS".
//   wait       seconds | frames
//   waitFor    state | control (+ visible, default true) ; timeout seconds (default 10)
//   movePhone  position [x,y,z], lookAt [x,y,z], seconds (default 0: at once)
//   tap        control (a name path such as "MainMenu/Families/Awning")
//   touch      gesture tap | drag | pinch; at / from, to [x,y] pixels; center, fromSpread,
//              toSpread (pinch); seconds
//   type       control, text (replaces the field's text, then ends editing)
//   toggle     control, on
//   slider     control, value
//   picture    name (frames/NAME.png)
//   setting    key, text: a deployment setting from now on (the environment still wins)
//   photo      file: opens a photo of the house (relative to the content folder unless absolute)
//   marks      points [8 numbers]: foot left, foot right, top right, top left in pixels of the
//              upright photo; width (cm between the foot marks); facing (degrees from north);
//              refused: the marks must be refused with a message holding this text
//   expect     state | control with text and/or visible
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace parvel {

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScenarioStep {
  int number = 0;  // from 1
  std::string kind;
  nlohmann::json data;
  // One line for progress and failures: "tap MainMenu/Families/Awning".
  std::string Describe() const;
};

struct Scenario {
  std::string name;
  std::string clock;  // empty: the app's default
  std::vector<ScenarioStep> steps;

  // Checks every step's kind and fields; ScenarioError names the step and the field.
  static Scenario Parse(const nlohmann::json& data, const std::string& source);
  static Scenario Load(const std::filesystem::path& file);
};

}  // namespace parvel
