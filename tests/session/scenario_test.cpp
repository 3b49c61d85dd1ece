#include "session/scenario.h"

#include <gtest/gtest.h>

#include "composition/application.h"
#include "sun/date_time.h"

namespace {

using nlohmann::json;
using parvel::Scenario;

// Every packaged scenario is well formed.
TEST(Scenario, PackagedScenariosParse) {
  int count = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(PARVEL_CONTENT_DIR) / "scenarios")) {
    if (e.path().extension() != ".json") continue;
    EXPECT_NO_THROW(Scenario::Load(e.path())) << e.path();
    ++count;
  }
  EXPECT_GT(count, 0);
}

// A mistake names the step and the field, before anything runs.
TEST(Scenario, MistakesNameTheStep) {
  struct Case {
    json step;
    std::string message;
  };
  for (const auto& c : std::vector<Case>{
           {{{"do", "jump"}}, "step 2: unknown step \"jump\""},
           {{{"do", "tap"}}, "step 2 (tap): needs \"control\""},
           {{{"do", "tap"}, {"control", 3}}, "\"control\" must be a string"},
           {{{"do", "wait"}}, "needs \"seconds\" or \"frames\""},
           {{{"do", "wait"}, {"seconds", -1}}, "\"seconds\" must be a number from 0 to 3600, not -1"},
           // Numbers the driver's frame arithmetic cannot hold are refused, the range named.
           {{{"do", "wait"}, {"frames", 1e20}}, "\"frames\" must be a whole number from 0 to 1e+06"},
           {{{"do", "wait"}, {"frames", 4294967296.0}}, "\"frames\" must be a whole number from 0 to 1e+06"},
           {{{"do", "wait"}, {"frames", 2.5}}, "\"frames\" must be a whole number"},
           {{{"do", "wait"}, {"seconds", 1e12}}, "\"seconds\" must be a number from 0 to 3600"},
           {{{"do", "waitFor"}, {"state", "A"}, {"timeout", 1e300}}, "\"timeout\" must be a number from 0"},
           {{{"do", "movePhone"}, {"position", {0, 1e300, 0}}, {"lookAt", {0, 0, 1}}},
            "\"position\" must be a number from -10000 to 10000"},
           {{{"do", "touch"}, {"gesture", "tap"}, {"at", {-1e9, 0}}}, "\"at\" must be a number from -100000"},
           {{{"do", "touch"}, {"gesture", "pinch"}, {"center", {0, 0}}, {"fromSpread", 1}, {"toSpread", 1e9}},
            "\"toSpread\" must be a number from 0 to 100000"},
           {{{"do", "slider"}, {"control", "A"}, {"value", 1e30}}, "\"value\" must be a number from -1e+06"},
           {{{"do", "movePhone"}, {"position", {0, 1}}, {"lookAt", {0, 0, 1}}},
            "\"position\" must be [x, y, z]"},
           {{{"do", "touch"}, {"gesture", "drag"}, {"from", {0, 0}}}, "needs \"to\""},
           {{{"do", "touch"}, {"gesture", "swipe"}}, "gesture must be tap, drag or pinch"},
           {{{"do", "picture"}, {"name", "../../etc/x"}}, "may hold only letters"},
           {{{"do", "picture"}, {"name", "a/b"}}, "may hold only letters"},
           {{{"do", "expect"}, {"control", "A"}}, "needs \"text\" or \"visible\""},
           {{{"do", "tap"}, {"control", "A"}, {"contrl", "B"}}, "unknown field \"contrl\""},
       }) {
    const json scenario = {{"steps", {{{"do", "wait"}, {"frames", 1}}, c.step}}};
    try {
      Scenario::Parse(scenario, "s.json");
      ADD_FAILURE() << "accepted " << c.step.dump();
    } catch (const parvel::ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Scenario::Parse({{"name", "x"}}, "s.json"), parvel::ScenarioError);
  // Found by the scenario fuzz target: a name of another type is the scenario's error too.
  EXPECT_THROW(Scenario::Parse({{"name", 1}, {"steps", json::array()}}, "s.json"), parvel::ScenarioError);
}

// The phone's clock at start: a scenario may set it; an impossible date is refused before the run.
TEST(Scenario, TheClockOfThePhone) {
  const json steps = json::array({{{"do", "wait"}, {"frames", 1}}});
  EXPECT_EQ(Scenario::Parse({{"steps", steps}}, "s.json").clock, "");
  EXPECT_EQ(Scenario::Parse({{"clock", "2024-02-29 08:15:00"}, {"steps", steps}}, "s.json").clock,
            "2024-02-29 08:15:00");
  for (const json& bad : {json("2025-02-29 08:15:00"), json("tomorrow"), json(20250229)}) {
    try {
      Scenario::Parse({{"clock", bad}, {"steps", steps}}, "s.json");
      ADD_FAILURE() << "accepted " << bad.dump();
    } catch (const parvel::ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find("clock"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(parvel::DateTime::Parse(parvel::ApplicationOptions{}.clock).has_value());
}

}  // namespace
