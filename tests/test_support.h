#pragma once
// Shared fixtures: a fresh registry, the packaged content with every type registered, a live
// scene, and a temporary data folder that is removed afterwards.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "composition/register_types.h"
#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/runtime/world.h"
#include "platform/storage/data_folder.h"

namespace parvel::testing {

class TempFolder {
 public:
  TempFolder() : path_(platform::DataFolder::MakeTemporary("parvel-test")) {}
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Packaged content, every type registered, assets loaded.
inline std::unique_ptr<platform::AssetDatabase> LoadPackagedContent() {
  auto db = std::make_unique<platform::AssetDatabase>(PARVEL_CONTENT_DIR);
  RegisterAllTypes(*db);
  db->LoadAssets();
  return db;
}

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() { platform::Registry::Get().Reset(); }
  ~SceneTest() override {
    world_.reset();
    platform::Registry::Get().Reset();
  }
  platform::World& world() { return *world_; }
  std::unique_ptr<platform::World> world_ = std::make_unique<platform::World>();
};

// Records hook calls into a shared list, as "name:Hook".
struct Recorder : platform::ComponentOf<Recorder> {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void Note(const char* hook) {
    if (log) log->push_back(tag + ":" + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace parvel::testing
