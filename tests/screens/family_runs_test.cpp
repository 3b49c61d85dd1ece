// The runs from the menu to a fitted product and on through the product screen, one per family,
// played as a user would through the screens: they pass, choose their family, visit the screens
// in the order of the flow, and leave a screenshot that was taken and shared.
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/application.h"
#include "ar/wall_controller.h"
#include "platform/di/registry.h"
#include "platform/render/null_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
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
    // The screenshot reads the frame back from a renderer; one that draws nothing costs little.
    platform::NullBackend backend;
    platform::RenderSystem renderer(app.world(), backend, app.renderSettings());
    renderer.Attach();
    platform::Registry::Get().project().BindInstance(&renderer);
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
  std::map<std::string, int> events, firstAt;
  int n = 0;
  for (std::string line; std::getline(in, line); ++n) {
    const auto j = nlohmann::json::parse(line);
    const std::string name = j["name"] == "screen_visit" ? j["parameters"]["screen_name"] : j["name"];
    ++events[name];
    if (!firstAt.count(name)) firstAt[name] = n;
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
                                         "EditProduct",
                                         "ProductTab",
                                         "PriceRequest",
                                         "ProductTab",
                                         "EditProduct",
                                         "ProductTab",
                                         "PriceRequest",
                                         "ProductTab"};
  std::vector<std::string> distinct;
  for (const auto& v : visits)
    if (distinct.empty() || distinct.back() != v) distinct.push_back(v);
  EXPECT_EQ(distinct, flow);
  // Two screenshots, the second one shared, both after the product screen's first visit.
  EXPECT_EQ(events["TrackTakeScreenshot"], 2);
  EXPECT_EQ(events["TrackShareScreenshot"], 1);
  EXPECT_GT(firstAt["TrackTakeScreenshot"], firstAt["ProductTab"]);
  EXPECT_GT(firstAt["TrackShareScreenshot"], firstAt["TrackTakeScreenshot"]);
  EXPECT_TRUE(std::filesystem::is_regular_file(data.path() / "Image.png"));
  // One price request, without a relay in the settings written to the outbox.
  EXPECT_EQ(events["TrackSendEmail"], 1);
  size_t outbox = 0;
  for (const auto& e : std::filesystem::directory_iterator(data.path() / "outbox"))
    outbox += e.is_regular_file();
  EXPECT_EQ(outbox, 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyRuns,
                         ::testing::Values(Run{"typical_run", 1}, Run{"external_blinds", 0},
                                           Run{"pergolas", 2}),
                         [](const auto& info) { return std::string(info.param.scenario); });

}  // namespace
