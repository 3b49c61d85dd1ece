// `parvel run --scenario` on the smoke scenario: the main screen's picture, with its texts drawn.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/render/png.h"
#include "test_support.h"

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RunScenario, SmokeWritesALegiblePictureOfTheMainScreen) {
  parvel::testing::TempFolder dir;
  const std::filesystem::path out = dir.path() / "run";
  const std::string cmd = std::string(PARVEL_BINARY) + " run --scenario " + PARVEL_CONTENT_DIR +
                          "/scenarios/smoke.json --width 1080 --height 1920 --out " + out.string() + " 2>" +
                          (dir.path() / "stderr.txt").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Read(dir.path() / "stderr.txt");
  const std::string err = Read(dir.path() / "stderr.txt");
  EXPECT_NE(err.find("[1/4] waitFor state=MainMenu: ok"), std::string::npos) << err;
  EXPECT_NE(err.find("Scenario smoke: passed"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::exists(out / "analytics.jsonl"));
  // The summary names the folder of its pictures.
  EXPECT_NE(Read(out / "summary.txt").find("Pictures: 1 in " + (out / "frames").string() + "\n"),
            std::string::npos)
      << Read(out / "summary.txt");

  const platform::RgbImage picture = platform::ReadPng(out / "frames" / "main.png");
  ASSERT_EQ(picture.width, 1080);
  ASSERT_EQ(picture.height, 1920);
  // The first family button (pixels 100..980 across, 600..820 down) holds its dark label on
  // the bright button: both colours are there in quantity, so the glyphs are drawn large.
  int dark = 0, bright = 0;
  for (int y = 610; y < 810; y += 2)
    for (int x = 110; x < 970; x += 2) {
      const float l = glm::dot(picture.At(x, y), platform::Vec3(0.2126f, 0.7152f, 0.0722f));
      dark += l < 0.2f;
      bright += l > 0.5f;
    }
  EXPECT_GT(dark, 1200) << dark;
  EXPECT_GT(bright, 20000) << bright;
}

TEST(RunScenario, AFailedStepEndsTheRunWithItsMessage) {
  parvel::testing::TempFolder out;
  std::ofstream(out.path() / "bad.json") << R"({"steps": [{"do": "waitFor", "state": "MainMenu"},
    {"do": "tap", "control": "MainMenu/Nothing"}]})";
  const std::string cmd = std::string(PARVEL_BINARY) + " run --scenario " +
                          (out.path() / "bad.json").string() + " --out " + (out.path() / "run").string() +
                          " 2>" + (out.path() / "stderr.txt").string();
  EXPECT_NE(std::system(cmd.c_str()), 0);
  const std::string err = Read(out.path() / "stderr.txt");
  EXPECT_NE(err.find("step 2 (tap control=MainMenu/Nothing) failed: no control at 'MainMenu/Nothing'"),
            std::string::npos)
      << err;
  // A scenario that cannot be read fails before the app starts.
  std::ofstream(out.path() / "broken.json") << R"({"steps": [{"do": "fly"}]})";
  const std::string cmd2 = std::string(PARVEL_BINARY) + " run --scenario " +
                           (out.path() / "broken.json").string() + " --out " +
                           (out.path() / "run2").string() + " 2>/dev/null";
  EXPECT_NE(std::system(cmd2.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(out.path() / "run2" / "log.txt"));
  // So does a language without texts, rather than falling back to English unasked.
  const std::string cmd3 = std::string(PARVEL_BINARY) + " run --frames 1 --lang xx --out " +
                           (out.path() / "run3").string() + " 2>/dev/null";
  EXPECT_NE(std::system(cmd3.c_str()), 0);
}

}  // namespace
