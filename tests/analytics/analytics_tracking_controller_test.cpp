/*
 * Starts a real application on a temporary folder, calls the tracking controller directly, and
 * checks the two things each call leaves behind: a log line, and a JSON object on its own line in
 * analytics.jsonl. The file is read back only after the calls, and it also holds what the app
 * recorded while it was starting.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/analytics_tracking_controller.h"
#include "composition/application.h"
#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "state/app_state.h"
#include "test_support.h"

namespace {

// A missing file gives an empty list, which the size check in the test catches; a line that is not
// valid JSON, an empty one included, throws.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Events go out with their parameters typed and in order, and each is logged as written.
TEST(Analytics, EventsAndLogLines) {
  parvel::testing::TempFolder data;
  parvel::Application app({{}, data.path(), {}, {}, "en"});
  app.Start();
  app.RunFrames(30);
  auto* tracking =
      platform::Registry::Get().FindContainer("AR")->Resolve<parvel::AnalyticsTrackingController>();
  const auto* main = app.assets().Get<parvel::AppState>("state.MainMenu");
  // Created after the start-up frames, so the exact comparison below sees only the four calls.
  platform::LogCapture log;
  tracking->TrackTutorialStep(main, false);
  tracking->trackSelectProductFamily(1, "FAMILY_AWNINGS");
  tracking->TrackSelectedProduct(1, 2, "PRODUCT_X");
  tracking->TrackTakeScreenshot();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"TrackTutorialStep MainMenu first view: False",
                                      "trackSelectProductFamily 1, FAMILY_AWNINGS",
                                      "TrackSelectedProduct 1, 2, PRODUCT_X", "TrackTakeScreenshot"}));
  const auto events = ReadLines(data.path() / "analytics.jsonl");
  // Four calls, but five events: the visit to the main menu was written before them. The assertion
  // stops the test before the indexing below could run past the end.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0]["name"], "screen_visit");
  EXPECT_EQ(events[0]["parameters"]["screen_name"], "MainMenu");
  EXPECT_EQ(events[1]["name"], "TutorialPart");
  EXPECT_TRUE(events[1]["parameters"]["firstView"].is_boolean());
  EXPECT_EQ(events[1]["parameters"]["firstView"], false);
  EXPECT_EQ(events[2]["parameters"]["id"], 1);
  EXPECT_TRUE(events[2]["parameters"]["id"].is_number_integer());
  auto keys = events[3]["parameters"].items().begin();
  EXPECT_EQ(keys.key(), "productControllerSelectedFamilyIdx");
  EXPECT_EQ(events[4]["name"], "TrackTakeScreenshot");
}

}  // namespace
