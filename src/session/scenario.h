#pragma once
// A scripted user: content/scenarios/<name>.json, {"name", "clock", "steps": [{"do": KIND, ...}]}.
// "clock" (optional): the phone's local date and time at start, "YYYY-MM-DD HH:MM:SS".
// Each step is read into its own typed struct (scenario_steps.h); nothing past the reader sees
// the JSON.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "session/scenario_steps.h"

namespace parvel {

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScenarioStep {
  int number = 0;  // from 1
  StepAction action;
  // One line for progress and failures: "tap control=MainMenu/Families/Awning".
  std::string description;
  const std::string& Describe() const { return description; }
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
