/*
 * Drives SceneManager over scene files written to a temporary folder and covers queued loads,
 * unloads and failures. The fixture writes two groups, with Two naming One as its parent, and
 * records load and unload events by name. Tests queue requests, step the world and compare those
 * records; LoadNow skips the queue and acts at once.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scenes/scene_manager.h"
#include "test_support.h"

namespace {

using parvel::testing::TempFolder;

// Folders are created first because an ofstream cannot make them. The temporary stream closes at
// the end of its statement, so the file is complete on return.
void Write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

class Scenes : public parvel::testing::SceneTest {
 protected:
  Scenes() {
    Write(dir.path() / "scenes/One.json", R"({"children": [{"name": "thing"}]})");
    Write(dir.path() / "scenes/Two.json",
          R"({"components": [{"type": "SceneContext", "parentGroups": ["One"]}]})");
    db = std::make_unique<platform::AssetDatabase>(dir.path());
    parvel::RegisterAllTypes(*db);
    scenes = std::make_unique<platform::SceneManager>(world(), *db);
    subs += scenes->sceneLoaded.Subscribe([this](const std::string& n) { loaded.push_back(n); });
    subs += scenes->sceneUnloaded.Subscribe([this](const std::string& n) { unloaded.push_back(n); });
  }
  // This body runs before any member is destroyed, so the manager goes while the database, folder
  // and event lists still exist.
  ~Scenes() override { scenes.reset(); }
  TempFolder dir;
  std::unique_ptr<platform::AssetDatabase> db;
  std::unique_ptr<platform::SceneManager> scenes;
  std::vector<std::string> loaded, unloaded;
  platform::Subscriptions subs;  // last: goes first
};

// Loads are added to what is loaded, on later frames, one a frame, in the order asked.
TEST_F(Scenes, LoadTakesEffectOnALaterFrame) {
  scenes->LoadAdditive("One");
  scenes->LoadAdditive("Two");
  scenes->LoadAdditive("One");  // asked twice: loaded once
  EXPECT_FALSE(scenes->IsLoaded("One"));
  world().Step();
  EXPECT_EQ(loaded, std::vector<std::string>{"One"});
  world().Step();
  EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
  world().Step();
  EXPECT_EQ(loaded.size(), 2u);
  EXPECT_NE(world().GroupRoot("One")->Find("thing"), nullptr);
  // The second group's container resolves through the first's.
  int x = 1;
  // The container is given the address of a local, so nothing may resolve it after this test ends.
  platform::Registry::Get().FindContainer("One")->BindInstance(&x);
  EXPECT_EQ(platform::Registry::Get().FindContainer("Two")->Resolve<int>(), &x);
}

TEST_F(Scenes, UnloadReleasesTheGroupAtTheEndOfTheFrame) {
  scenes->LoadNow("One");
  scenes->UnloadAsync("One");
  EXPECT_TRUE(unloaded.empty());
  world().Step();
  EXPECT_EQ(unloaded, std::vector<std::string>{"One"});
  EXPECT_FALSE(scenes->IsLoaded("One"));
  EXPECT_EQ(platform::Registry::Get().FindContainer("One"), nullptr);
}

TEST_F(Scenes, ABrokenOrMissingGroupIsLoggedNotLoaded) {
  Write(dir.path() / "scenes/Bad.json",
        R"({"components": [{"type": "SceneContext", "parentGroups": ["Nope"]}]})");
  platform::LogCapture log;
  scenes->LoadAdditive("Missing");
  scenes->LoadAdditive("Bad");
  // Requests are handled one a frame, so three frames cover both and show that the first failure
  // does not block the second.
  world().RunFrames(3);
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(log.Contains("Scene cannot be loaded: Missing"));
  EXPECT_TRUE(log.Contains("group 'Nope' is not loaded"));
}

}  // namespace
