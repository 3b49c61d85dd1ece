/*
 * Checks how environment files are read: the packaged yards, a small document built in memory, and
 * documents with one defect each. The in-memory tests parse the same base text, alter the JSON and
 * pass it to FromJson with a made-up path, which supplies the environment's name and the file
 * named in errors. The remaining tests go through Load and real paths.
 */
#include "platform/ar/environment.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/storage/content_error.h"

namespace {

using platform::Environment;

// Valid base that the tests parse afresh and then alter. Its only box carries the facade flag, so
// clearing that flag or emptying the list leaves no facade at all.
const char* kMinimal = R"({
  "place": {"latitude": 48.1, "longitude": 11.5},
  "north": 15,
  "startPose": {"position": [0, 1.5, 0], "rotation": [30, 0, 0]},
  "ground": {"center": [0, 0, 0], "size": [20, 20]},
  "house": {"boxes": [{"name": "Front", "center": [0, 3, 8], "size": [10, 6, 0.3], "facade": true}]}
})";

TEST(Environment, PackagedYardsLoad) {
  for (const char* name : {"yard", "terrace"}) {
    const Environment env =
        Environment::Load(std::string(PARVEL_CONTENT_DIR) + "/environments/" + name + ".json");
    // The eye must start above the ground, or the view has nothing to look down on.
    EXPECT_GT(env.startPose.position.y, env.ground.center.y) << name;
    const auto& f = env.facade();
    // The facade stands in front of the start pose.
    EXPECT_GT(
        glm::dot(f.center - env.startPose.position, env.startPose.rotation() * platform::math::kForward), 0.f)
        << name;
  }
}

TEST(Environment, ReadsFieldsAndTrackingOverrides) {
  auto j = nlohmann::json::parse(kMinimal);
  j["tracking"] = {{"seed", 42}, {"heightError", 0.0}};
  const Environment env = Environment::FromJson(j, "environments/test.json");
  // The JSON holds no name, so this one comes from the path: environments/test.json gives test.
  EXPECT_EQ(env.name, "test");
  EXPECT_DOUBLE_EQ(env.place.latitude, 48.1);
  EXPECT_EQ(env.tracking.seed, 42u);
  EXPECT_EQ(env.tracking.heightError, 0.f);
  EXPECT_EQ(env.facade().name, "Front");
  // North is a bearing from +z towards +x: 15 degrees gives about (0.259, 0, 0.966).
  const platform::Vec3 north = env.northDirection();
  EXPECT_NEAR(north.x, std::sin(15.f * platform::math::kDeg2Rad), 1e-5f);
  EXPECT_NEAR(north.z, std::cos(15.f * platform::math::kDeg2Rad), 1e-5f);
}

// A missing or wrong field fails with a message naming the file and the field.
TEST(Environment, BadFieldsNameFileAndField) {
  // One defect and the field its error must name. The two notations differ: pointer
  // /house/boxes/0/size/2 is reported as house.boxes[0].size[2].
  struct Case {
    const char* pointer;   // JSON pointer of the field changed
    nlohmann::json value;  // null: remove it
    const char* field;
  };
  const std::vector<Case> cases = {
      {"/place", nullptr, "place"},
      {"/place/latitude", "north", "place.latitude"},
      {"/place/latitude", 95, "place.latitude"},
      {"/north", nullptr, "north"},
      {"/startPose/position", {0, 1.5}, "startPose.position"},
      {"/startPose/position/1", -1, "startPose.position[1]"},
      {"/ground/size/0", 0, "ground.size[0]"},
      {"/ground/center", nullptr, "ground.center"},
      {"/house/boxes", nlohmann::json::array(), "house.boxes"},
      {"/house/boxes/0/facade", false, "house.boxes"},
      {"/house/boxes/0/size/2", "thick", "house.boxes[0].size[2]"},
      {"/tracking", {{"updateEveryFrames", 0}}, "tracking.updateEveryFrames"},
  };
  for (const auto& c : cases) {
    // A fresh parse for each case keeps an earlier defect from hiding the one under test.
    auto j = nlohmann::json::parse(kMinimal);
    const nlohmann::json::json_pointer ptr(c.pointer);
    if (c.value.is_null()) {
      // Erasing goes through the parent. For /place the parent pointer is empty, which means the
      // whole document, and the key is place.
      j[ptr.parent_pointer()].erase(ptr.back());
    } else {
      j[ptr] = c.value;
    }
    try {
      Environment::FromJson(j, "environments/bad.json");
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const platform::ContentError& e) {
      EXPECT_EQ(e.file(), "environments/bad.json") << c.pointer;
      EXPECT_EQ(e.field(), c.field) << c.pointer << ": " << e.what();
    }
  }
}

TEST(Environment, UnreadableOrInvalidFileNamesTheFile) {
  // A path that can't be opened must raise the same error type as content that can't be used.
  EXPECT_THROW(Environment::Load("/nonexistent/yard.json"), platform::ContentError);
  try {
    Environment::Load(std::string(PARVEL_TEST_FIXTURES) + "/environments/broken.json");
    ADD_FAILURE();
  } catch (const platform::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
  }
}

}  // namespace
