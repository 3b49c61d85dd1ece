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
  EXPECT_EQ(folder.File("/Image.png"), dir.path() / "Image.png");
  EXPECT_THROW(folder.File("../x"), std::invalid_argument);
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
  EXPECT_EQ(s.GetInt("OrderMailSettings.port", 587), 2525);
  EXPECT_EQ(platform::DeploymentSettings::EnvironmentName("OrderMailSettings.host"),
            "PARVEL_ORDERMAILSETTINGS_HOST");
  ::setenv("PARVEL_ORDERMAILSETTINGS_HOST", "other", 1);
  EXPECT_EQ(s.GetOr("OrderMailSettings.host", ""), "other");
  ::unsetenv("PARVEL_ORDERMAILSETTINGS_HOST");
  EXPECT_FALSE(s.Get("missing").has_value());
}

// A number is all number: nothing before, after or inside it, whole where whole, in its range;
// anything else is refused naming the key, never read as the number it starts with or as the
// default. Values as a settings file writes them (numbers and texts) and as the environment does.
TEST(DeploymentSettings, NumbersAreStrictAndInRange) {
  TempFolder dir;
  const std::string key = "OrderMailSettings.smtpPort";
  struct Case {
    const char* json;  // the value in the file
    int taken;         // 0: refused
    const char* says;
  };
  const Case cases[] = {
      {"26060", 26060, ""},
      {"\"26060\"", 26060, ""},
      {"\"00587\"", 587, ""},
      {"\"26060junk\"", 0, "\"26060junk\" is not a whole number (it takes 1 to 65535)"},
      {"\" 26060\"", 0, "is not a whole number"},
      {"\"26060 \"", 0, "is not a whole number"},
      {"\"+26060\"", 0, "is not a whole number"},
      {"26060.9", 0, "\"26060.9\" is not a whole number"},
      {"\"26060.0\"", 0, "is not a whole number"},
      {"2.6e4", 0, "is not a whole number"},
      {"\"0x65b4\"", 0, "is not a whole number"},
      {"\"\"", 0, "is not a whole number"},
      {"\"-\"", 0, "is not a whole number"},
      {"true", 0, "is not a whole number"},
      {"[587]", 0, "is not a whole number"},
      {"\"99999999999\"", 0, "\"99999999999\" is outside 1 to 65535"},
      {"99999999999999999999", 0, "is not a whole number"},
      {"0", 0, "\"0\" is outside 1 to 65535"},
      {"\"-5\"", 0, "\"-5\" is outside 1 to 65535"},
      {"\"5\\n6\"", 0, "\"5\n6\" is not a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto file = dir.path() / "settings.json";
    std::ofstream(file, std::ios::trunc) << R"({"OrderMailSettings": {"smtpPort": )" << c.json << "}}";
    platform::DeploymentSettings s;
    s.LoadFile(file);
    if (c.taken) {
      EXPECT_EQ(s.GetInt(key, 587, 1, 65535), c.taken);
      continue;
    }
    try {
      s.GetInt(key, 587, 1, 65535);
      ADD_FAILURE() << "taken";
    } catch (const platform::SettingError& e) {
      EXPECT_EQ(e.key(), key);
      EXPECT_EQ(std::string(e.what()).rfind("setting " + key + ": ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // The environment's value, named as such; a key that is not set gives the fallback.
  ::setenv("PARVEL_ORDERMAILSETTINGS_SMTPPORT", "587 ", 1);
  platform::DeploymentSettings s;
  try {
    s.GetInt(key, 25, 1, 65535);
    ADD_FAILURE() << "taken";
  } catch (const platform::SettingError& e) {
    EXPECT_NE(std::string(e.what()).find("(from PARVEL_ORDERMAILSETTINGS_SMTPPORT)"), std::string::npos);
  }
  ::unsetenv("PARVEL_ORDERMAILSETTINGS_SMTPPORT");
  EXPECT_EQ(s.GetInt(key, 25, 1, 65535), 25);
  // A long value is shown by its start.
  s.Set(key, std::string(1000, '7'));
  try {
    s.GetInt(key, 25, 1, 65535);
    ADD_FAILURE() << "taken";
  } catch (const platform::SettingError& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + std::string(64, '7') + "...\" is outside"), std::string::npos)
        << e.what();
    EXPECT_LT(std::string(e.what()).size(), 200u);
  }
  // Decimal numbers as strictly.
  for (const char* bad : {"0.5s", " 1", "+1", "nan", "inf", "0x1p3", "1e999", "", "2"}) {
    s.Set("Sample.ratio", bad);
    EXPECT_THROW(s.GetDouble("Sample.ratio", 1.0, 0.0, 1.0), platform::SettingError) << bad;
  }
  s.Set("Sample.ratio", "-0.25e0");
  EXPECT_EQ(s.GetDouble("Sample.ratio", 1.0, -1.0, 1.0), -0.25);
}

}  // namespace
