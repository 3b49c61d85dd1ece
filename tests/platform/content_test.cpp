/*
 * Checks how JSON on disk becomes assets, templates, colours and pictures, and what the errors say
 * when it cannot. The tests on small inputs write files to a temporary folder, register the types,
 * load the assets and then ask for templates; the order matters because template components name
 * assets by id. Failures arrive as ContentError, whose text is matched piece by piece. The colour
 * test needs no files and calls LoadContext directly, while the last two tests run on the packaged
 * content.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/render/texture.h"
#include "state/app_controller.h"
#include "state/app_state.h"
#include "test_support.h"

namespace {

using parvel::testing::TempFolder;

void Write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// Returns the first ContentError message from loading the assets and then template t, or an empty
// string when both succeed. A case without a template should fail in LoadAssets already; if it
// does not, the missing t still raises an error, but one about t, so the expected parts are what
// tell the two apart.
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
  // Fields are named by their full path from the top of the file, with array positions counted
  // from 0: a bad type in the first component of the first child is
  // children[0].components[0].type. The easing case also expects the list of accepted values.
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
      {R"({"assets": [{"type": "AnimatorController", "id": "c", "defaultState": "A", "states": [{"name": "A"}],
           "transitions": [{"to": "A", "trigger": "t", "easing": "bouncy"}]}]})",
       nullptr,
       {"transitions[0].easing", "unknown value 'bouncy'", "linear, easeInOut, easeOut"}},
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
    // A new folder for each case, so a file left by one cannot affect the next.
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
  // The name given beside the template replaces the template's own root name, so the leaf of inner
  // is found at copy/leaf and not at inner/leaf.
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
  // Compares pointers: the component refers to the database's own asset, not to a copy of it.
  EXPECT_EQ(ctl->_initalAppState, db.Get<parvel::AppState>("s.a"));
  EXPECT_EQ(ctl->_transitionalAppState->stateName(), "B");
  EXPECT_THROW(db.Template("missing"), platform::ContentError);
  EXPECT_THROW(db.Template("../etc/passwd"), platform::ContentError);
}

// One colour reader for every authored colour: arrays, channel objects and hex text.
TEST(Content, ColoursInEveryAuthoredForm) {
  parvel::testing::TempFolder dir;
  platform::AssetDatabase db(dir.path());
  platform::LoadContext ctx(db, "c.json");
  // Channels left out default to 0 for red, green and blue and to 1 for alpha, so {"g": 1} is
  // opaque green and three numbers give alpha 1. In the hex text the last pair is alpha: 80 is
  // 128, or 128 / 255.
  const auto j = nlohmann::json::parse(R"({"a": [0.5, 0.25, 1], "b": [0, 0, 0, 0.5], "c": {"g": 1},
      "d": "#ff000080", "bad": "#ff00zz", "short": [1, 2], "word": "red"})");
  EXPECT_EQ(ctx.OptionalColor(j, "a", {}), platform::Vec4(0.5f, 0.25f, 1.f, 1.f));
  EXPECT_EQ(ctx.OptionalColor(j, "b", {}), platform::Vec4(0.f, 0.f, 0.f, 0.5f));
  EXPECT_EQ(ctx.OptionalColor(j, "c", {}), platform::Vec4(0.f, 1.f, 0.f, 1.f));
  EXPECT_NEAR(ctx.OptionalColor(j, "d", {}).w, 128.f / 255.f, 1e-6f);
  EXPECT_EQ(ctx.OptionalColor(j, "none", platform::Vec4(7.f)), platform::Vec4(7.f));
  for (const char* field : {"bad", "short", "word"}) {
    try {
      ctx.OptionalColor(j, field, {});
      ADD_FAILURE() << field;
    } catch (const platform::ContentError& e) {
      // The closing quote is left out of the match, so a longer field path that begins with the
      // name is accepted too.
      EXPECT_NE(std::string(e.what()).find(std::string("c.json: field '") + field), std::string::npos)
          << e.what();
    }
  }
}

// The packaged content loads as a whole.
TEST(Content, PackagedContentLoads) {
  auto db = parvel::testing::LoadPackagedContent();
  for (const char* id : {"scenes/ReleaseInit", "scenes/AR", "scenes/ReleaseUI", "ui/MainMenu"})
    EXPECT_NO_THROW(db->Template(id)) << id;
  EXPECT_TRUE(db->Get<parvel::AppState>("state.Transition")->IsTransitionState());
}

// Pictures named by path (catalogue icons and swatches) decode once and are shared; a path out
// of the content folder or to no file is refused.
TEST(Content, PicturesByPathDecodeOnce) {
  auto db = parvel::testing::LoadPackagedContent();
  const auto swatch = db->Picture("catalogue/swatches/frame_ral7016.png");
  // Stops the test here if there is no picture, because the next line dereferences it.
  ASSERT_TRUE(swatch);
  EXPECT_GT(swatch->width, 0);
  EXPECT_EQ(db->Picture("catalogue/swatches/frame_ral7016.png"), swatch);
  for (const char* bad : {"../README.md", "/etc/hostname", "", "catalogue/swatches/none.png"})
    EXPECT_THROW(db->Picture(bad), platform::ContentError) << bad;
}

}  // namespace
