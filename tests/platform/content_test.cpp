#include <fstream>

#include <gtest/gtest.h>

#include "app/app_controller.h"
#include "app/app_state.h"
#include "platform/content/asset_database.h"
#include "test_support.h"

namespace {

using parvel::testing::TempFolder;

void Write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

std::string LoadError(const std::filesystem::path& root) {
  platform::AssetDatabase db(root);
  parvel::RegisterAllTypes(db);
  try {
    db.LoadAssets();
    db.Template("t");
  } catch (const platform::ContentError& e) {
    return e.what();
  }
  return "";
}

// A broken file fails with a message that names the file and the field.
TEST(Content, LoadErrorsNameTheFileAndTheField) {
  struct Case {
    const char* assets;
    const char* tmpl;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"({"assets": [{"type": "AppState", "id": "s", "stateName": 3}]})",
       nullptr,
       {"s.assets.json", "assets[0].stateName", "wrong type"}},
      {R"({"assets": [{"type": "Nope", "id": "x"}]})",
       nullptr,
       {"s.assets.json", "type", "unknown asset type 'Nope'"}},
      {R"({"assets": [{"type": "AppState"}]})", nullptr, {"assets[0].id", "missing"}},
      {R"({"assets": [{"type": "AppState", "id": "a"}, {"type": "AppState", "id": "a"}]})",
       nullptr,
       {"duplicate"}},
      {R"({"assets": [ )", nullptr, {"s.assets.json", "not valid JSON"}},
      {R"({"assets": []})",
       R"({"components": [{"type": "AppController", "_initalAppState": "none"}]})",
       {"t.json", "components[0]._initalAppState", "no asset with id 'none'"}},
      {R"({"assets": []})",
       R"({"children": [{"components": [{"type": "Ghost"}]}]})",
       {"t.json", "children[0].components[0].type", "unknown component type"}},
      {R"({"assets": []})", R"({"layer": "Nowhere"})", {"t.json", "layer", "unknown layer"}},
      {R"({"assets": []})", R"({"position": [1, 2]})", {"t.json", "position", "array of 3"}},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    Write(dir.path() / "s.assets.json", c.assets);
    if (c.tmpl) Write(dir.path() / "t.json", c.tmpl);
    const std::string message = LoadError(dir.path());
    SCOPED_TRACE(message);
    ASSERT_FALSE(message.empty());
    for (const auto& part : c.expected) EXPECT_NE(message.find(part), std::string::npos) << part;
  }
}

// Assets refer to each other by id; templates nest and refer to nodes by path.
TEST(Content, ReferencesResolveAcrossFilesAndTemplates) {
  TempFolder dir;
  Write(dir.path() / "b.assets.json", R"({"assets": [{"type": "AppState", "id": "s.b", "stateName": "B"}]})");
  Write(dir.path() / "a.assets.json", R"({"assets": [{"type": "AppState", "id": "s.a", "stateName": "A"}]})");
  Write(dir.path() / "inner.json", R"({"name": "inner", "children": [{"name": "leaf"}]})");
  Write(dir.path() / "outer.json", R"({"name": "outer", "children": [
      {"template": "inner", "name": "copy", "position": [1, 2, 3]},
      {"name": "ctl", "components": [{"type": "AppController", "_initalAppState": "s.a", "_transitionalAppState": "s.b"}]}]})");
  platform::AssetDatabase db(dir.path());
  parvel::RegisterAllTypes(db);
  db.LoadAssets();
  const auto& outer = db.Template("outer");
  EXPECT_EQ(&db.Template("outer"), &outer);  // loaded once
  ASSERT_NE(outer.Find("copy/leaf"), nullptr);
  EXPECT_EQ(outer.Find("copy")->localPosition(), platform::Vec3(1, 2, 3));
  auto* ctl = outer.Find("ctl")->GetComponent<parvel::AppController>();
  EXPECT_EQ(ctl->_initalAppState, db.Get<parvel::AppState>("s.a"));
  EXPECT_EQ(ctl->_transitionalAppState->stateName(), "B");
  EXPECT_THROW(db.Template("missing"), platform::ContentError);
  EXPECT_THROW(db.Template("../etc/passwd"), platform::ContentError);
}

// The packaged content loads as a whole.
TEST(Content, PackagedContentLoads) {
  auto db = parvel::testing::LoadPackagedContent();
  for (const char* id : {"scenes/ReleaseInit", "scenes/AR", "scenes/ReleaseUI", "ui/MainMenu"})
    EXPECT_NO_THROW(db->Template(id)) << id;
  EXPECT_TRUE(db->Get<parvel::AppState>("state.Transition")->IsTransitionState());
}

}  // namespace
