// A scenario step sets a deployment setting from then on, as the settings file would.
#include <gtest/gtest.h>

#include "composition/application.h"
#include "platform/log/log.h"
#include "platform/storage/deployment_settings.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "test_support.h"

namespace {

// The value is absent before the run and still there after Play has returned, so the step writes
// to the application's own settings and nothing is put back at the end.
TEST(SettingStep, SetsADeploymentSettingForTheRestOfTheRun) {
  parvel::testing::TempFolder data;
  parvel::Application app(parvel::ApplicationOptions{{}, data.path(), {}, {}, "en"});
  app.Start();
  // No picture source is given; that is enough as long as no step takes a picture.
  parvel::SessionDriver driver(app, data.path(), nullptr);
  driver.progress = [](const std::string&) {};
  EXPECT_FALSE(app.settings().Get("OrderMailSettings.smtpHost").has_value());
  const auto result = driver.Play(parvel::Scenario::Parse(
      {{"name", "t"},
       {"steps", {{{"do", "setting"}, {"key", "OrderMailSettings.smtpHost"}, {"text", "127.0.0.1"}}}}},
      "t.json"));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(app.settings().GetOr("OrderMailSettings.smtpHost", ""), "127.0.0.1");
  // A setting step without its text is refused while the scenario is parsed, before any step could
  // run.
  EXPECT_THROW(
      parvel::Scenario::Parse({{"name", "t"}, {"steps", {{{"do", "setting"}, {"key", "x"}}}}}, "t.json"),
      parvel::ScenarioError);
}

// A setting's value (a relay password, say) reaches no progress line, log line or summary: the
// key does, so that a reader still sees which setting a step changed.
TEST(SettingStep, ShowsTheKeyButNeverTheValue) {
  const std::string secret = "hunter2-secret";
  // Both outcomes are played, since a failed run also carries a message that ends up in the
  // summary.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    parvel::testing::TempFolder data;
    parvel::Application app(parvel::ApplicationOptions{{}, data.path(), {}, {}, "en"});
    app.Start();
    parvel::SessionDriver driver(app, data.path(), nullptr);
    std::string shown;
    driver.progress = [&](const std::string& line) { shown += line + "\n"; };
    nlohmann::json steps = {{{"do", "setting"}, {"key", "OrderMailSettings.smtpPassword"}, {"text", secret}}};
    // The tap comes after the setting step, so the setting has been applied by the time the run
    // fails.
    if (fails) steps.push_back({{"do", "tap"}, {"control", "No/Such/Control"}});
    const auto scenario = parvel::Scenario::Parse({{"name", "t"}, {"steps", steps}}, "t.json");
    // Starts after the application has, so it holds the lines of the run itself, and has to live
    // until they are read below.
    platform::LogCapture log;
    const auto result = driver.Play(scenario);
    EXPECT_EQ(result.ok, !fails) << result.message;
    shown += parvel::SessionDriver::Summary(scenario, result);
    for (const auto& line : log.lines()) shown += line + "\n";
    EXPECT_EQ(shown.find(secret), std::string::npos) << shown;
    EXPECT_NE(shown.find("setting key=OrderMailSettings.smtpPassword"), std::string::npos) << shown;
    // Keeping the value out of the texts must not keep it from the settings: the application still
    // gets it whole.
    EXPECT_EQ(app.settings().GetOr("OrderMailSettings.smtpPassword", ""), secret);
  }
}

}  // namespace
