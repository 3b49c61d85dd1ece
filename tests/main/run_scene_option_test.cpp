// `parvel run --scene`: each development panel plays its own scenario through its controls; the
// starts and their first product are checked before the run, with what would be accepted in the
// message.
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/png.h"
#include "support/run_parvel.h"
#include "test_support.h"

namespace {

struct Refusal {
  const char* args;
  const char* said;
};

TEST(RunSceneOption, EachPanelPlaysItsScenarioAndTakesItsPictures) {
  const struct {
    const char* args;
    const char* passed;
    int pictures;
  } cases[] = {{"--scene debug", "Scenario debug: passed", 5},
               // Started on the family's second model: the panel's scenario switches to the first.
               {"--scene debug --family 2 --product 1", "Scenario debug: passed", 5},
               {"--scene test --family 2 --product 1", "Scenario test: passed", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    parvel::testing::TempFolder out;
    int status = 0;
    const std::string said =
        parvel::testing::RunParvel("run --out '" + out.path().string() + "' " + c.args, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find(c.passed), std::string::npos) << said;
    int pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(out.path() / "frames"))
      pictures += e.path().extension() == ".png";
    EXPECT_EQ(pictures, c.pictures);
  }
}

// The help names every packaged device profile; a profile is taken by its id or its short name.
TEST(RunDeviceOption, ListsTheProfilesAndTakesTheirShortNames) {
  int status = 0;
  const std::string help = parvel::testing::RunParvel("run --help", status);
  for (const char* profile :
       {"Phone (devices.Phone, 1080 x 1920)", "PhoneNotch (devices.PhoneNotch, 1125 x 2436)"})
    EXPECT_NE(help.find(profile), std::string::npos) << help;
  {
    const char* device = "PhoneNotch";  // the id itself is what every other run passes
    parvel::testing::TempFolder out;
    const std::string said =
        parvel::testing::RunParvel("run --out '" + out.path().string() + "' --scenario " +
                                       PARVEL_CONTENT_DIR + "/scenarios/smoke.json --device " + device,
                                   status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    const platform::RgbImage picture = platform::ReadPng(out.path() / "frames" / "main.png");
    EXPECT_EQ(picture.width, 1125);
    EXPECT_EQ(picture.height, 2436);
  }
  parvel::testing::TempFolder out;
  const std::string wrong =
      parvel::testing::RunParvel("run --out '" + out.path().string() + "' --device Nokia --frames 1", status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << wrong;
  EXPECT_NE(wrong.find("known: devices.Phone"), std::string::npos) << wrong;
}

TEST(RunSceneOption, WrongChoicesAreRefusedWithWhatWouldDo) {
  parvel::testing::TempFolder out;
  const Refusal cases[] = {
      {"--family 1", "--family and --product go with --scene debug or test"},
      {"--scene test --family 3", "--family 3: the catalogue has the families 0 to 2"},
      {"--scene debug --family 2 --product 2", "--product 2: family 2 has the products 0 to 1"},
      {"--scene nowhere --frames 1", "no start scene 'nowhere' (known: release, debug, test)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    int status = 0;
    const std::string said =
        parvel::testing::RunParvel("run --out '" + out.path().string() + "' " + c.args, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
}

}  // namespace
