/*
 * Checks the settings store, the data folder and the deployment settings against real files, each
 * test in a temporary folder of its own. Stored values are read back through a second store or a
 * plain stream, so they must have reached the disk. Broken input and names that lead outside the
 * folder are covered as well.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/storage/settings_store.h"
#include "test_support.h"

namespace {

using parvel::testing::TempFolder;

TEST(SettingsStore, SurvivesARestart) {
  TempFolder dir;
  const auto file = dir.path() / "settings.json";
  {
    platform::SettingsStore store(file);
    EXPECT_EQ(store.GetInt("seen", 7), 7);
    store.SetInt("seen", 1);
    store.SetInt("other", -3);
  }
  // The first store is gone by now, so these values can only come from the file.
  platform::SettingsStore again(file);
  EXPECT_EQ(again.GetInt("seen"), 1);
  EXPECT_EQ(again.GetInt("other"), -3);
  EXPECT_FALSE(again.HasKey("none"));
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST(SettingsStore, CorruptFileGivesAnEmptyStoreAndOneReportedLine) {
  // Broken JSON, valid JSON that is not an object, and an empty file are all treated alike.
  for (const char* text : {"{not json", "[1, 2]", ""}) {
    TempFolder dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << text;
    std::vector<std::string> reported;
    platform::SettingsStore store(file, [&](const std::string& line) { reported.push_back(line); });
    EXPECT_EQ(store.GetInt("seen", 5), 5) << text;
    EXPECT_EQ(reported.size(), 1u) << text;
    store.SetInt("seen", 2);  // and it recovers on the next write
    EXPECT_EQ(platform::SettingsStore(file).GetInt("seen"), 2);
  }
}

TEST(DataFolder, RefusesNamesThatLeaveIt) {
  TempFolder dir;
  platform::DataFolder folder(dir.path());
  EXPECT_EQ(folder.File("Image.png"), dir.path() / "Image.png");
  // A leading slash is dropped; joined as it is, std::filesystem would let the absolute path
  // replace the folder.
  EXPECT_EQ(folder.File("/Image.png"), dir.path() / "Image.png");
  EXPECT_THROW(folder.File("../x"), std::invalid_argument);
  // The outbox folder does not exist yet, so the write has to create it.
  folder.WriteAtomically("outbox/a.eml", "mail");
  std::ifstream in(dir.path() / "outbox/a.eml");
  std::string s;
  std::getline(in, s);
  EXPECT_EQ(s, "mail");
}

TEST(DeploymentSettings, EnvironmentWinsOverTheFile) {
  TempFolder dir;
  const auto file = dir.path() / "settings.json";
  std::ofstream(file)
      << R"({"resellerXmlURl": "http://a", "OrderMailSettings": {"port": 2525, "host": "relay"}})";
  platform::DeploymentSettings s;
  s.LoadFile(file);
  EXPECT_EQ(s.GetOr("resellerXmlURl", ""), "http://a");
  // A dot in the key steps into the nested object; 587 would be returned only if the port were
  // absent.
  EXPECT_EQ(s.GetInt("OrderMailSettings.port", 587), 2525);
  EXPECT_EQ(platform::DeploymentSettings::EnvironmentName("OrderMailSettings.host"),
            "PARVEL_ORDERMAILSETTINGS_HOST");
  ::setenv("PARVEL_ORDERMAILSETTINGS_HOST", "other", 1);
  // The variable was set after LoadFile and still wins, so the environment is consulted at lookup,
  // not at loading.
  EXPECT_EQ(s.GetOr("OrderMailSettings.host", ""), "other");
  ::unsetenv("PARVEL_ORDERMAILSETTINGS_HOST");
  EXPECT_FALSE(s.Get("missing").has_value());
}

}  // namespace
