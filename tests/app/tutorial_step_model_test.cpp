/*
 * Builds a small content folder with one tutorial step, loads it through the asset database and
 * checks how the step fills a view and remembers that it was seen. Texts go from a key through the
 * localization to the view, and the seen flag lies in a settings store under the step's id. The
 * model takes both services as arguments or finds them in the project container. ConfigureView
 * passes the flag on as it stands, so a step is marked as seen after it.
 */
#include "app/tutorial_step_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_store.h"
#include "state/app_state.h"

namespace {

// Writes each setter call down as one string, so a single comparison covers values and order
// together.
struct RecordingView : parvel::TutorialView {
  std::vector<std::string> calls;
  bool firstView = false;
  const parvel::AppState* state = nullptr;
  void SetTitle(const std::string& t) override { calls.push_back("title=" + t); }
  void SetTutorialAppState(const parvel::AppState* s) override {
    state = s;
    calls.push_back("state");
  }
  void SetDescription(const std::string& t) override { calls.push_back("description=" + t); }
  void SetDoneText(const std::string& t) override { calls.push_back("done=" + t); }
  void SetFirstView(bool f) override {
    firstView = f;
    calls.push_back(f ? "first" : "seen");
  }
  void SetUnlockConfirmAfterTime(float s) override {
    // The cast keeps the text short: 3.0 becomes "unlock=3", where to_string on the float would
    // give "unlock=3.000000".
    calls.push_back("unlock=" + std::to_string(static_cast<int>(s)));
  }
  void SetVideoClip(const std::optional<std::string>& c) override {
    calls.push_back("video=" + c.value_or("none"));
  }
  void SetIllustration(const std::string& p) override { calls.push_back("picture=" + p); }
};

class TutorialStepModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::Get().Reset();
    folder_ = platform::DataFolder::MakeTemporary("tutorial");
    std::filesystem::create_directories(folder_ / "content" / "localization");
    std::ofstream(folder_ / "content" / "localization" / "en.json")
        << R"({"TUT_T": "Find the ground", "TUT_D": "Move the phone", "TUT_OK": "Got it"})";
    std::ofstream(folder_ / "content" / "project.json") << R"({"firstScene": "x"})";
    std::ofstream(folder_ / "content" / "tutorials.assets.json") << R"({"assets": [
      {"type": "AppState", "id": "state/TutorialFindGround", "_stateName": "TutorialFindGround"},
      {"type": "TutorialStepModel", "id": "tutorial/FindGround", "stepId": "tutorial_find_ground",
       "stepOrdinal": 1, "title": "TUT_T", "description": "TUT_D", "doneText": "TUT_OK",
       "unlockConfirmAfterTime": 3, "illustration": "tutorials/ground.png", "video": "tutorials/ground.mp4",
       "AppState": "state/TutorialFindGround"}]})";
    db_ = std::make_unique<platform::AssetDatabase>(folder_ / "content");
    // Both types are registered before LoadAssets, which needs them to turn the file's "type"
    // names into objects.
    db_->assetTypes().Register<parvel::AppState>("AppState");
    parvel::RegisterTutorialTypes(*db_);
    db_->LoadAssets();
    loc_ = std::make_unique<platform::Localization>(folder_ / "content" / "localization");
    store_ = std::make_unique<platform::SettingsStore>(folder_ / "settings.json");
    model_ = db_->Get<parvel::TutorialStepModel>("tutorial/FindGround");
  }
  void TearDown() override {
    // Clears the project container while store_ and loc_ still exist, since a test may have bound
    // their addresses there; the members are destroyed after TearDown.
    platform::Registry::Get().Reset();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  std::unique_ptr<platform::AssetDatabase> db_;
  std::unique_ptr<platform::Localization> loc_;
  std::unique_ptr<platform::SettingsStore> store_;
  const parvel::TutorialStepModel* model_ = nullptr;
};

TEST_F(TutorialStepModelTest, ConfigureViewFillsInOrderAndReadsFirstViewBeforeTheFlagIsSet) {
  RecordingView view;
  model_->ConfigureView(view, *loc_, *store_);
  model_->setAlreadySeen(*store_, true);
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"title=Find the ground", "state", "description=Move the phone",
                                      "done=Got it", "first", "unlock=3", "video=tutorials/ground.mp4",
                                      "picture=tutorials/ground.png"}));
  EXPECT_TRUE(view.firstView);
  EXPECT_EQ(view.state, db_->Get<parvel::AppState>("state/TutorialFindGround"));
  RecordingView again;
  model_->ConfigureView(again, *loc_, *store_);
  EXPECT_FALSE(again.firstView);
}

// The flag survives a restart: a new store over the same file reads it back.
TEST_F(TutorialStepModelTest, SeenFlagIsOneIntegerUnderTheStepId) {
  EXPECT_FALSE(model_->alreadySeen(*store_));
  // Reading the flag just before has not created the key.
  EXPECT_FALSE(store_->HasKey("tutorial_find_ground"));
  model_->setAlreadySeen(*store_, true);
  EXPECT_EQ(store_->GetInt("tutorial_find_ground"), 1);
  // store_ is still open here, so the value must have reached the file already and not wait for
  // the store to close.
  platform::SettingsStore reopened(folder_ / "settings.json");
  EXPECT_TRUE(model_->alreadySeen(reopened));
  model_->setAlreadySeen(reopened, false);
  // The default of -1 tells a stored 0 from a missing key: clearing the flag writes 0 and does not
  // delete the entry.
  EXPECT_EQ(reopened.GetInt("tutorial_find_ground", -1), 0);
  EXPECT_FALSE(model_->alreadySeen(reopened));
  // 2 counts as seen too, so the read does not compare with 1.
  reopened.SetInt("tutorial_find_ground", 2);
  EXPECT_TRUE(model_->alreadySeen(reopened));
}

TEST_F(TutorialStepModelTest, ResolvesTheStoreAndLocalizationFromTheProject) {
  auto& project = platform::Registry::Get().project();
  project.BindInstance(store_.get());
  project.BindInstance(loc_.get());
  // Without arguments the model looks up the store and localization bound above. Binding passes
  // plain addresses, so the fixture keeps ownership.
  model_->setAlreadySeen(true);
  EXPECT_TRUE(model_->alreadySeen());
  RecordingView view;
  model_->ConfigureView(view);
  EXPECT_FALSE(view.firstView);
}

}  // namespace
