// The runs from the menu to a fitted product, one per family, played as a user would through
// the screens: they pass, choose their family, and visit the screens in the order of the flow.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/application.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "test_support.h"

namespace {

struct Run {
  const char* scenario;
  int family;
};

class FamilyRuns : public ::testing::TestWithParam<Run> {};

TEST_P(FamilyRuns, PlayThroughTheFlow) {
  parvel::testing::TempFolder data;
  std::vector<std::string> visits;
  int family = -1;
  {
    parvel::Application app(parvel::ApplicationOptions{{}, data.path(), {}, {}, "en"});
    app.Start();
    parvel::SessionDriver driver(app, data.path(), nullptr);
    driver.progress = [](const std::string&) {};
    const auto scenario = parvel::Scenario::Load(std::string(PARVEL_CONTENT_DIR) + "/scenarios/" +
                                                 GetParam().scenario + ".json");
    // Pictures need a renderer; here the steps that take them are left out.
    parvel::Scenario played = scenario;
    std::erase_if(played.steps, [](const parvel::ScenarioStep& s) { return s.kind == "picture"; });
    const auto result = driver.Play(played);
    ASSERT_TRUE(result.ok) << result.message;
  }
  std::ifstream in(data.path() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["name"] == "screen_visit") visits.push_back(j["parameters"]["screen_name"]);
    if (j["name"] == "SelectProductFamily") family = j["parameters"]["id"];
  }
  EXPECT_EQ(family, GetParam().family);
  const std::vector<std::string> flow = {
      "MainMenu",        "TutorialFindGround",   "FindGround",   "TutorialPlacePoint",  "FindFirstPoint",
      "FindSecondPoint", "TutorialPlaceProduct", "PlaceProduct", "TutorialEditProduct", "EditProduct"};
  std::vector<std::string> distinct;
  for (const auto& v : visits)
    if (distinct.empty() || distinct.back() != v) distinct.push_back(v);
  EXPECT_EQ(distinct, flow);
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyRuns,
                         ::testing::Values(Run{"typical_run", 1}, Run{"external_blinds", 0},
                                           Run{"pergolas", 2}),
                         [](const auto& info) { return std::string(info.param.scenario); });

}  // namespace
