/*
 * Checks how scenario JSON is turned into steps, without starting the app. The JSON goes through
 * Scenario::Load for files or Scenario::Parse for values built in memory, and comes back either as
 * a Scenario whose steps each hold a typed struct in a variant, or as a ScenarioError whose text
 * is compared. The tests move from the packaged files to refused input, then to converted values
 * and defaults, and last to the clock. They share no state, so they can run in any order.
 */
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
    // Other files may lie beside the scenarios; only those ending in .json are held to the format.
    if (e.path().extension() != ".json") continue;
    EXPECT_NO_THROW(Scenario::Load(e.path())) << e.path();
    ++count;
  }
  // Without this a folder holding no scenario would pass, the loop having checked nothing.
  EXPECT_GT(count, 0);
}

// A mistake names the step and the field, before anything runs.
TEST(Scenario, MistakesNameTheStep) {
  // One bad step and a piece of the text its error must contain. Only a piece is matched, so a
  // message may say more, such as the value it was given.
  struct Case {
    json step;
    std::string message;
  };
  // In these braces a list made only of pairs that start with a string becomes a JSON object, and
  // other lists become arrays, so {"at", {{"screen", {0.5, 1.2}}}} is an object holding an array.
  // That point is refused because 1.2 lies past the screen's edge at 1. The frame count 4294967296
  // is 2^32, one more than 32 unsigned bits hold, and must be refused rather than wrap to 0.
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
           // Points on the screen lie on it; a drag goes to a point or by an offset, not both.
           {{{"do", "touch"}, {"gesture", "tap"}, {"at", {{"screen", {0.5, 1.2}}}}},
            "\"at\" must be [x, y] (pixels)"},
           {{{"do", "touch"}, {"gesture", "tap"}, {"at", {{"screen", {0.5}}}}}, "\"at\" must be"},
           {{{"do", "touch"}, {"gesture", "tap"}, {"at", {{"control", 1}}}}, "\"at\" must be"},
           {{{"do", "touch"}, {"gesture", "tap"}, {"at", {{"control", "A"}, {"screen", {0, 0}}}}},
            "\"at\" must be"},
           {{{"do", "touch"}, {"gesture", "drag"}, {"from", {{"control", "A"}}}, {"by", {{"control", "B"}}}},
            "\"by\" must be [x, y] (pixels) or"},
           {{{"do", "touch"},
             {"gesture", "drag"},
             {"from", {{"control", "A"}}},
             {"by", {{"screen", {-1.5, 0}}}}},
            "\"by\" must be"},
           {{{"do", "touch"}, {"gesture", "drag"}, {"from", {0, 0}}, {"to", {1, 1}}, {"by", {1, 1}}},
            "one of them"},
           {{{"do", "touch"}, {"gesture", "swipe"}}, "gesture must be tap, drag or pinch"},
           {{{"do", "picture"}, {"name", "../../etc/x"}}, "may hold only letters"},
           {{{"do", "picture"}, {"name", "a/b"}}, "may hold only letters"},
           {{{"do", "expect"}, {"control", "A"}}, "needs \"text\" or \"visible\""},
           {{{"do", "tap"}, {"control", "A"}, {"contrl", "B"}}, "unknown field \"contrl\""},
           // A misspelt field is named before the fields it leaves missing.
           {{{"do", "wait"}, {"secnds", 1}}, "step 2 (wait): unknown field \"secnds\""},
           {{{"do", "marks"}, {"points", {1, 2, 3}}, {"width", 10}},
            "\"points\" must be [x1, y1, ...]: one to four"},
           {{{"do", "marks"}, {"comment", "nothing"}}, "step 2: marks needs something to do"},
           {{{"do", "marks"}, {"refused", "too narrow"}}, "\"refused\" is the answer to \"confirm\": true"},
           {{{"do", "marks"}, {"drag", {{"mark", 5}, {"to", {1, 2}}}}}, "\"drag\" must be {\"mark\": 1 to 4"},
           {{{"do", "marks"}, {"drag", {{"mark", 1}}}}, "\"drag\" must be"},
           {{{"do", "marks"}, {"hold", {1, 2, 3}}}, "(marks): \"hold\" must be [x, y]"},
           {{{"do", "marks"}, {"facing", 400}}, "\"facing\" must be a number from -360 to 360"},
           {{{"do", "shadeDay"}, {"map", true}}, "(shadeDay): needs \"tab\""},
       }) {
    // The bad step comes after a valid wait, so the "step 2" in the expected messages shows that
    // steps are counted from 1 and that the right one is blamed.
    const json scenario = {{"steps", {{{"do", "wait"}, {"frames", 1}}, c.step}}};
    try {
      Scenario::Parse(scenario, "s.json");
      // Reached only if Parse accepted the step. ADD_FAILURE records that and lets the loop go on,
      // so one run reports all the wrongly accepted cases.
      ADD_FAILURE() << "accepted " << c.step.dump();
    } catch (const parvel::ScenarioError& e) {
      // Only ScenarioError is caught. An exception of another type, such as one from the JSON
      // library, leaves the loop and fails the test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A scenario without a "steps" list is refused, even though its name is fine.
  EXPECT_THROW(Scenario::Parse({{"name", "x"}}, "s.json"), parvel::ScenarioError);
  // Found by the scenario fuzz target: a name of another type is the scenario's error too.
  EXPECT_THROW(Scenario::Parse({{"name", 1}, {"steps", json::array()}}, "s.json"), parvel::ScenarioError);
}

// Each step comes out as its own struct, its fields converted and its defaults filled in.
TEST(Scenario, StepsAreTyped) {
  // The steps leave out optional fields on purpose, so that both the converted values and the
  // defaults can be checked below.
  const json steps = json::array({
      {{"do", "wait"}, {"seconds", 1.5}},
      {{"do", "waitFor"}, {"control", "Menu/Go"}},
      {{"do", "touch"},
       {"gesture", "drag"},
       {"from", {{"control", "Wall"}}},
       {"by", {{"screen", {-0.5, 0.25}}}}},
      {{"do", "marks"},
       {"points", {1, 2, 3, 4, 5, 6, 7, 8}},
       {"drag", {{"mark", 2}, {"to", {9, 10}}}},
       {"width", 480},
       {"facing", 190}},
      {{"do", "setting"}, {"key", "OrderMailSettings.smtpPassword"}, {"text", "secret"}},
  });
  const Scenario s = Scenario::Parse({{"steps", steps}}, "s.json");
  ASSERT_EQ(s.steps.size(), 5u);
  // std::get throws when the variant holds another struct, so each of these lines also checks the
  // type chosen from "do".
  const auto& wait = std::get<parvel::WaitStep>(s.steps[0].action);
  // A wait is given in seconds or in frames; the one not written stays an empty optional instead
  // of becoming 0, which would be a valid length.
  EXPECT_FALSE(wait.frames.has_value());
  EXPECT_EQ(wait.seconds, 1.5);
  const auto& waitFor = std::get<parvel::WaitForStep>(s.steps[1].action);
  EXPECT_FALSE(waitFor.state.has_value());
  EXPECT_EQ(waitFor.control, "Menu/Go");
  // The JSON names neither "visible" nor "timeout", so this and the next line pin the defaults:
  // true and 10.
  EXPECT_TRUE(waitFor.visible);
  EXPECT_EQ(waitFor.timeout, 10.0);
  const auto& drag = std::get<parvel::TouchStep>(s.steps[2].action);
  EXPECT_EQ(drag.gesture, parvel::TouchStep::Gesture::Drag);
  // The key inside the point picks its kind: {"control": "Wall"} gives Control, and {"screen":
  // [-0.5, 0.25]} gives Screen.
  EXPECT_EQ(drag.from.kind, parvel::StepPoint::Kind::Control);
  EXPECT_EQ(drag.from.control, "Wall");
  ASSERT_TRUE(drag.by.has_value());
  EXPECT_EQ(drag.by->kind, parvel::StepPoint::Kind::Screen);
  // An offset may be negative, unlike a point, which must lie on the screen. Both numbers are
  // exact in binary, so comparing floats with == is sound here.
  EXPECT_EQ(drag.by->xy, platform::Vec2(-0.5f, 0.25f));
  EXPECT_EQ(drag.seconds, 0.25);
  const auto& marks = std::get<parvel::MarksStep>(s.steps[3].action);
  // The flat list is read in pairs: eight numbers make four points, and the last one, at index 3,
  // takes 7 and 8.
  ASSERT_EQ(marks.points.size(), 4u);
  EXPECT_EQ(marks.points[3], glm::dvec2(7.0, 8.0));
  // The mark keeps its number from the JSON, which runs from 1 to 4. It is not shifted to an
  // index, so code that looks up a point by it must subtract one.
  EXPECT_EQ(marks.dragMark, 2);
  EXPECT_EQ(marks.dragTo, glm::dvec2(9.0, 10.0));
  EXPECT_FALSE(marks.hold.has_value());
  EXPECT_EQ(marks.width, 480.0);
  // Marks are confirmed only when the step asks for it; left out, "confirm" is false, and
  // "refused" stays empty with it.
  EXPECT_FALSE(marks.confirm);
  EXPECT_EQ(marks.facing, 190.f);
  EXPECT_FALSE(marks.refused.has_value());
  // A setting's text may be a password: the step's line names only the key.
  EXPECT_EQ(s.steps[4].Describe(), "setting key=OrderMailSettings.smtpPassword");
  // The third step, at index 2, carries number 3, the same counting from 1 that the error messages
  // use.
  EXPECT_EQ(s.steps[2].number, 3);
}

// The phone's clock at start: a scenario may set it; an impossible date is refused before the run.
TEST(Scenario, TheClockOfThePhone) {
  const json steps = json::array({{{"do", "wait"}, {"frames", 1}}});
  // A scenario without a clock gives an empty string, which tells "not set" apart from a real
  // time.
  EXPECT_EQ(Scenario::Parse({{"steps", steps}}, "s.json").clock, "");
  // 2024 is a leap year, so 29 February exists and the text is kept as written. The same day in
  // 2025, first in the list below, must be refused.
  EXPECT_EQ(Scenario::Parse({{"clock", "2024-02-29 08:15:00"}, {"steps", steps}}, "s.json").clock,
            "2024-02-29 08:15:00");
  // Three ways to be wrong: a day the calendar lacks, text that is no date, and a number where
  // text is needed.
  for (const json& bad : {json("2025-02-29 08:15:00"), json("tomorrow"), json(20250229)}) {
    try {
      Scenario::Parse({{"clock", bad}, {"steps", steps}}, "s.json");
      ADD_FAILURE() << "accepted " << bad.dump();
    } catch (const parvel::ScenarioError& e) {
      // The message must name the field, since a clock belongs to no step and has no step number
      // to point at.
      EXPECT_NE(std::string(e.what()).find("clock"), std::string::npos) << e.what();
    }
  }
  // The default clock in the options is plain text that the compiler cannot check, so it is put
  // through the date parser here.
  EXPECT_TRUE(parvel::DateTime::Parse(parvel::ApplicationOptions{}.clock).has_value());
}

}  // namespace
