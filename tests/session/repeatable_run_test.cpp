// `parvel run` plays a scenario the same way every time, and the frames it draws only because
// they become pictures look as they would with every frame drawn.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/render/png.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The start of the typical run: the menu, the tutorial, the phone moved over the yard until the
// ground is found (an open-ended wait before a picture), at a small screen to stay quick.
constexpr const char* kScenario = R"({"name": "short", "steps": [
  {"do": "waitFor", "state": "MainMenu"},
  {"do": "picture", "name": "menu"},
  {"do": "wait", "seconds": 0.6},
  {"do": "tap", "control": "MainMenu/Families/Awning"},
  {"do": "waitFor", "state": "TutorialFindGround"},
  {"do": "wait", "seconds": 0.3},
  {"do": "picture", "name": "tutorial"},
  {"do": "tap", "control": "Tutorial/Confirm"},
  {"do": "waitFor", "state": "FindGround"},
  {"do": "movePhone", "position": [0, 1.5, 1], "lookAt": [0, 0, 5], "seconds": 1},
  {"do": "picture", "name": "moved"},
  {"do": "waitFor", "state": "TutorialPlacePoint", "timeout": 20},
  {"do": "expect", "state": "TutorialPlacePoint"},
  {"do": "picture", "name": "ground_found"}
]})";
const char* const kPictures[] = {"menu", "tutorial", "moved", "ground_found"};

fs::path Play(const fs::path& folder, const std::string& name, const std::string& extra = "") {
  const fs::path out = folder / name;
  const std::string cmd = std::string(PARVEL_BINARY) + " run --scenario " + (folder / "short.json").string() +
                          " --width 270 --height 480 " + extra + " --out " + out.string() + " 2>" +
                          (folder / (name + ".err")).string();
  EXPECT_EQ(std::system(cmd.c_str()), 0) << Read(folder / (name + ".err"));
  return out;
}

TEST(RepeatableRun, TwoPlaysGiveTheSameBytesAndDrawingOnlyPicturesChangesNoPicture) {
  parvel::testing::TempFolder dir;
  std::ofstream(dir.path() / "short.json") << kScenario;
  const fs::path a = Play(dir.path(), "a"), b = Play(dir.path(), "b"),
                 every = Play(dir.path(), "every", "--draw-every-frame");

  // The texts name their run's folder (where the outbox is); the rest is the same byte for byte.
  const auto text = [](const fs::path& run, const char* file) {
    std::string t = Read(run / file);
    for (size_t at = 0; (at = t.find(run.string(), at)) != std::string::npos;)
      t.replace(at, run.string().size(), "RUN");
    return t;
  };
  for (const char* file : {"analytics.jsonl", "log.txt", "summary.txt"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(Read(a / file).empty());
    EXPECT_EQ(text(a, file), text(b, file));
  }
  for (const char* name : kPictures) {
    SCOPED_TRACE(name);
    const fs::path png = fs::path("frames") / (std::string(name) + ".png");
    EXPECT_EQ(Read(a / png), Read(b / png));
    // Drawn with every frame before it: the same picture. What may remain is the rounding of a
    // glyph's place in the text atlas (filled by every drawn frame): one level on an edge pixel.
    const platform::RgbImage seen = platform::ReadPng(a / png), all = platform::ReadPng(every / png);
    ASSERT_EQ(seen.rgb.size(), all.rgb.size());
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < seen.rgb.size(); ++i) {
      const int d = std::abs(static_cast<int>(seen.rgb[i]) - static_cast<int>(all.rgb[i]));
      differing += d > 0;
      worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1);
    EXPECT_LE(differing, seen.rgb.size() / 1000);
  }
}

}  // namespace
