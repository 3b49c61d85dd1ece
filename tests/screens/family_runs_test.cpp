// The runs from the menu to a fitted product, one per family, played as a user would through
// the screens: they pass, choose their family, and visit the screens in the order of the flow.
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/application.h"
#include "ar/wall_controller.h"
#include "platform/di/registry.h"
#include "product/product_controller.h"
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
    // Pictures need a renderer; here the steps that take them are left out. The product is
    // looked at when it has been placed, dragged and pinched.
    std::map<std::string, platform::Vec3> position, size, secondPoint;
    for (const auto& step : scenario.steps) {
      if (step.kind == "picture") {
        const std::string name = step.data["name"];
        platform::Container& ar = *platform::Registry::Get().FindContainer("AR");
        auto& products = *ar.Resolve<parvel::ProductController>();
        secondPoint[name] = ar.Resolve<parvel::WallController>()->secondPointPosition();
        if (products.product()) {
          position[name] = products.position();
          size[name] = products.size();
        }
        continue;
      }
      ASSERT_NO_THROW(driver.Run(step)) << step.Describe();
    }
    ASSERT_TRUE(position.count("07_placed") && position.count("08_dragged") && position.count("09_pinched"));
    // Placed at the wall's width, between the points 3 m apart; moved about 0.5 m along the
    // wall (x) by the drag; wider after the pinch, within the model's limits.
    EXPECT_NEAR(size["07_placed"].x, 3.f, 0.05f);
    EXPECT_NEAR(position["07_placed"].x, 0.f, 0.05f);
    EXPECT_NEAR(position["08_dragged"].x - position["07_placed"].x, 0.5f, 0.1f);
    EXPECT_NEAR(position["08_dragged"].z, position["07_placed"].z, 0.01f);
    EXPECT_GT(size["09_pinched"].x, size["08_dragged"].x + 0.2f);  // the blinds stop at their widest
    // The second wall point dragged further along the facade; the product follows the wall.
    EXPECT_GT(secondPoint["10_second_point_edited"].x, secondPoint["09_pinched"].x + 0.1f);
    EXPECT_GT(position["10_second_point_edited"].x, position["09_pinched"].x);
  }
  std::ifstream in(data.path() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["name"] == "screen_visit") visits.push_back(j["parameters"]["screen_name"]);
    if (j["name"] == "SelectProductFamily") family = j["parameters"]["id"];
  }
  EXPECT_EQ(family, GetParam().family);
  const std::vector<std::string> flow = {"MainMenu",
                                         "TutorialFindGround",
                                         "FindGround",
                                         "TutorialPlacePoint",
                                         "FindFirstPoint",
                                         "FindSecondPoint",
                                         "TutorialPlaceProduct",
                                         "PlaceProduct",
                                         "TutorialEditProduct",
                                         "EditProduct",
                                         "EditSecondWallPoint",
                                         "EditProduct"};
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
