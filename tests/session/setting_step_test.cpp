// A scenario step sets a deployment setting from then on, as the settings file would.
#include <gtest/gtest.h>

#include "composition/application.h"
#include "platform/storage/deployment_settings.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "test_support.h"

namespace {

TEST(SettingStep, SetsADeploymentSettingForTheRestOfTheRun) {
  parvel::testing::TempFolder data;
  parvel::Application app(parvel::ApplicationOptions{{}, data.path(), {}, {}, "en"});
  app.Start();
  parvel::SessionDriver driver(app, data.path(), nullptr);
  driver.progress = [](const std::string&) {};
  EXPECT_FALSE(app.settings().Get("OrderMailSettings.smtpHost").has_value());
  const auto result = driver.Play(parvel::Scenario::Parse(
      {{"name", "t"},
       {"steps", {{{"do", "setting"}, {"key", "OrderMailSettings.smtpHost"}, {"text", "127.0.0.1"}}}}},
      "t.json"));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(app.settings().GetOr("OrderMailSettings.smtpHost", ""), "127.0.0.1");
  EXPECT_THROW(
      parvel::Scenario::Parse({{"name", "t"}, {"steps", {{{"do", "setting"}, {"key", "x"}}}}}, "t.json"),
      parvel::ScenarioError);
}

}  // namespace
