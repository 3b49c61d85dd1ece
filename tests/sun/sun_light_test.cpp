/*
 * Checks the sun component living in a scene: how it sets itself up, runs its clock and loads from
 * a template. Joining the scene root triggers initialisation, which reads the sun data and finds
 * or creates the three light children; stepping the world then advances time and places them. For
 * that reason the tests configure the component, and add any children of their own, before
 * attaching the node. The clock conversions are tested on a bare component without a scene.
 */
#include "sun/sun_light.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/render/light.h"
#include "platform/storage/data_folder.h"
#include "sun/sun_test_support.h"

namespace {

using parvel::SunLight;

class SunLightTest : public ::testing::Test {
 protected:
  // A sun node with a configured component, brought alive under the scene root.
  SunLight* AddSun(float lat = 50.08f, float lon = 14.42f, float utc = 1.f, int day = 172,
                   float time = 12.f) {
    // The fields are set while the node is still detached, because attaching it to the live root
    // initialises the component at once. The returned pointer stays valid: the move hands over
    // ownership of the node without relocating it.
    auto node = std::make_unique<platform::Node>("Sun");
    node->SetLocalPosition(platform::Vec3(0.f, 10.f, 0.f));
    auto* s = node->AddComponent<SunLight>();
    s->latitude = lat;
    s->longitude = lon;
    s->offsetUTC = utc;
    s->dayOfYear = day;
    s->timeInHours = time;
    scene_.root->AddChild(std::move(node));
    return s;
  }
  sun_test::SunScene scene_;
};

TEST_F(SunLightTest, InitialisesTheThreeLightsAsChildrenAndPlacesBeforeTheFirstFrame) {
  SunLight* sun = AddSun();
  ASSERT_TRUE(sun->SunLightInitialised);
  EXPECT_EQ(sun->JSONFile, "Quorvane/SunDataResource");
  EXPECT_FALSE(sun->JSONString.empty());
  const platform::Node& node = *sun->node();
  ASSERT_EQ(node.childCount(), 3u);
  for (const char* name : {"SL_SkyboxLight", "SL_LensFlare", "SL_SceneLight"})
    EXPECT_NE(node.Find(name), nullptr);
  EXPECT_EQ(sun->GetSceneLight()->node()->parent(), &node);
  // The skybox light is also registered as the render settings' sun.
  EXPECT_EQ(sun->GetSkyboxLight(), scene_.renderSettings.sun);
  EXPECT_EQ(sun->SunLightCalculation->SkyboxMaterial, scene_.renderSettings.skybox);
  // A child keeps the world position as its local one.
  EXPECT_EQ(sun->GetSceneLight()->node()->localPosition(), platform::Vec3(0.f, 10.f, 0.f));

  scene_.world.Step();
  EXPECT_NEAR(sun->GetSunAltitude(), 63.35f, 0.005f);
  EXPECT_NEAR(sun->GetSunAzimuth(), 178.01f, 0.005f);
  EXPECT_NEAR(sun->GetSceneLight()->node()->eulerAngles().x, 63.35f, 0.01f);
  EXPECT_NE(sun->GetLensFlare(), nullptr);

  sun->ChangeSceneLightLayer(0x10u);
  EXPECT_EQ(sun->GetSceneLight()->cullingMask, 0x10u);
}

TEST_F(SunLightTest, ExistingChildrenServe) {
  auto node = std::make_unique<platform::Node>("Sun");
  // The child has to exist before the node joins the scene, since initialisation looks for it
  // there and creates a light only where none is found.
  platform::Node* mine = node->AddChild("SL_SceneLight");
  mine->AddComponent<platform::Light>()->color = platform::Vec4(1.f, 0.f, 0.f, 1.f);
  auto* sun = node->AddComponent<SunLight>();
  scene_.root->AddChild(std::move(node));
  EXPECT_EQ(sun->GetSceneLight()->node(), mine);
  EXPECT_EQ(sun->GetSceneLight()->color, platform::Vec4(1.f, 0.f, 0.f, 1.f));
  // One adopted child plus the two that were missing.
  EXPECT_EQ(sun->node()->childCount(), 3u);
  scene_.world.Step();
  // The flare takes its colour from the scene light, so the adopted light's red shows up here
  // after a frame.
  EXPECT_EQ(sun->GetLensFlare()->color, platform::Vec4(1.f, 0.f, 0.f, 1.f));
}

// A missing or non-text sun data resource stops the initialisation with a log line; nothing is
// placed and the frames run on.
TEST(SunLightData, MissingOrNotTextStopsInitialisation) {
  // Three cases: no file at all, a file with a zero byte inside, and plain text that is no JSON.
  // The byte counts further down are explicit because a length taken from the C string would stop
  // at the zero byte; the second text is 22 bytes long with it.
  for (const char* content : {(const char*)nullptr, "{\"sunColorClear\": [\0]}", "not json"}) {
    const auto folder = platform::DataFolder::MakeTemporary("sundata");
    if (content) {
      std::filesystem::create_directories(folder / "resources/Quorvane");
      std::ofstream(folder / "resources/Quorvane/SunDataResource.json", std::ios::binary)
          .write(content, content == std::string("not json") ? 8 : 22);
    }
    {
      // The scene and database live in this inner block so that they are gone before the folder is
      // deleted.
      sun_test::SunScene scene;
      platform::AssetDatabase db(folder);
      // Bound after SunScene is built and before the node is attached, so the component's lookup
      // goes to the temporary folder.
      platform::Registry::Get().project().BindInstance(&db);
      platform::LogCapture log;
      auto node = std::make_unique<platform::Node>("Sun");
      auto* sun = node->AddComponent<SunLight>();
      scene.root->AddChild(std::move(node));
      scene.world.RunFrames(3);
      EXPECT_FALSE(sun->SunLightInitialised);
      EXPECT_EQ(sun->node()->childCount(), 0u);
      EXPECT_EQ(sun->GetSceneLight(), nullptr);
      EXPECT_EQ(scene.renderSettings.sun, nullptr);
      ASSERT_FALSE(log.lines().empty());
      // The first line logged must name the resource, so the cause can be found from the log.
      EXPECT_NE(log.lines()[0].find("SunDataResource"), std::string::npos) << log.lines()[0];
      EXPECT_FALSE(log.Contains("Exception"));
    }
    std::filesystem::remove_all(folder);
  }
}

TEST(SunLightClock, SetTimeAndItsParts) {
  // These conversions touch only the component's own fields, so no node or world is needed.
  SunLight s;
  s.SetTime(12, 30, 0);
  EXPECT_FLOAT_EQ(s.timeInHours, 12.5f);
  EXPECT_EQ(s.GetHours(), 12);
  EXPECT_EQ(s.GetMinutes(), 30);
  EXPECT_EQ(s.GetSeconds(), 0);
  s.SetTime(23, 59, 59);
  EXPECT_NEAR(s.timeInHours, 23.99972f, 1e-5f);
  s.SetTime(14, 30, 15);
  // 14 + 30/60 + 15/3600 = 14.504167 hours.
  EXPECT_NEAR(s.timeInHours, 14.504167f, 1e-6f);
  EXPECT_EQ(s.GetHours(), 14);
  EXPECT_EQ(s.GetMinutes(), 30);
  EXPECT_EQ(s.GetSeconds(), 14);  // single precision: 14.504167 h is 14:30:14.99...
}

TEST_F(SunLightTest, TimeRunsOnAndDaysRollOver) {
  SunLight* sun = AddSun();
  sun->progressTime = true;
  // The factor is clock seconds per real second, so 3600 moves the clock one hour in 45 frames.
  sun->timeProgressFactor = 3600.f;
  scene_.world.Step();  // the first frame has no length
  const float start = sun->timeInHours;
  scene_.world.RunFrames(45);  // one second
  EXPECT_NEAR(sun->timeInHours - start, 1.f, 1e-3f);

  // A negative factor is reset to 0 during the frame, so the clock stands still and never runs
  // backwards.
  sun->timeProgressFactor = -5.f;
  const float stopped = sun->timeInHours;
  scene_.world.RunFrames(3);
  EXPECT_EQ(sun->timeProgressFactor, 0.f);
  EXPECT_EQ(sun->timeInHours, stopped);

  struct Case {
    int day;
    bool leap;
    int next;
  } cases[] = {{365, false, 1}, {365, true, 366}, {366, true, 1}, {100, false, 101}};
  for (const auto& c : cases) {
    sun->dayOfYear = c.day;
    sun->leapYear = c.leap;
    sun->timeInHours = 23.9f;
    // 23.9 + 0.2 passes 24, so a single step triggers the change of day. The clock restarts at
    // exactly 0 and the extra 0.1 hour is dropped.
    sun->timeProgressFactor = 3600.f * 45.f * 0.2f;  // 0.2 h a frame
    scene_.world.Step();
    EXPECT_EQ(sun->dayOfYear, c.next) << c.day << " " << c.leap;
    EXPECT_EQ(sun->timeInHours, 0.f);
  }
}

TEST_F(SunLightTest, StarDomeDeclinationInterpolatesFromTheDayBefore) {
  SunLight* sun = AddSun(40.f, 0.f, 0.f, 1, 12.f);
  auto& calc = *sun->SunLightCalculation;
  const float d365 = calc.DeclinationOfTheSun(365), d1 = calc.DeclinationOfTheSun(1);
  // The result is the latitude plus the declination in degrees, blended from yesterday's to
  // today's by the fraction of the day gone: 0.5 at noon. The day before day 1 is taken as 365.
  EXPECT_NEAR(sun->GetStarDomeDeclination(), 40.f + (d365 + (d1 - d365) * 0.5f) * 57.29578f, 1e-4f);
  sun->dayOfYear = 100;
  // At midnight the fraction is 0, leaving the declination of day 99 alone.
  sun->timeInHours = 0.f;
  EXPECT_NEAR(sun->GetStarDomeDeclination(), 40.f + calc.DeclinationOfTheSun(99) * 57.29578f, 1e-4f);
}

TEST_F(SunLightTest, LoadsFromATemplate) {
  const auto tree = scene_.assets.BuildTree(nlohmann::json::parse(R"({
    "name": "Sun", "components": [{"type": "SunLight", "latitude": 48.5, "longitude": -3.25, "offsetUTC": 2,
      "dayOfYear": 200, "timeInHours": 15, "northDirection": 30, "sceneLightLayerMask": ["Default", "UI"]}]})"),
                                            "sun.json");
  const auto* s = tree->GetComponent<SunLight>();
  EXPECT_FLOAT_EQ(s->longitude, -3.25f);
  EXPECT_EQ(s->dayOfYear, 200);
  // Layer names become bits of the mask: Default is bit 0 and UI bit 5. The skybox mask is not in
  // the JSON and stays 0.
  EXPECT_EQ(s->sceneLightLayerMask, (1u << 0) | (1u << 5));
  EXPECT_EQ(s->skyboxLightLayerMask, 0u);
  // Instantiate makes a separate live copy under the root, and only that copy is initialised.
  platform::Node* live = scene_.world.Instantiate(*tree, scene_.root);
  auto* copy = live->GetComponent<SunLight>();
  EXPECT_TRUE(copy->SunLightInitialised);
  EXPECT_FLOAT_EQ(copy->northDirection, 30.f);
  EXPECT_FALSE(s->SunLightInitialised);  // the template stays as authored
}

}  // namespace
