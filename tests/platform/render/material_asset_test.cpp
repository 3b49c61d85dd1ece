// Catalogue materials as assets: colours, floats, textures from image files and declared empty slots.
#include "platform/render/material_asset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/asset_database.h"
#include "platform/storage/data_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes a small asset file into a temporary folder, loads it and checks the material it produces,
// or the error when a texture path cannot be used. SetUp registers the Material type and supplies
// one real picture, which has to happen before a test loads what Write has stored.
class MaterialAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(PARVEL_CONTENT_DIR) / "models/textures/ao_soft.png", dir / "weave.png");
    db.assetTypes().Register<MaterialAsset>("Material");
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(dir / "m.assets.json") << text; }
  // Declared before db, which is constructed from it; members are initialised in this order.
  fs::path dir = DataFolder::MakeTemporary("parvel-material");
  AssetDatabase db{dir};
};

TEST_F(MaterialAssetTest, ReadsPropertiesAndTextures) {
  Write(R"({"assets": [{"type": "Material", "id": "mat/fabric", "colors": {"_Color": [0.5, 0.4, 0.3]},
    "floats": {"_Glossiness": 0.2}, "textures": {"_MainTex": "weave.png", "_OcclusionMap": null},
    "mainTextureScale": [2, 3]}]})");
  db.LoadAssetFile(dir / "m.assets.json");
  const auto& m = *db.Get<MaterialAsset>("mat/fabric")->material();
  EXPECT_EQ(m.name, "mat/fabric");
  // The file gives three components, and alpha is filled in as 1.
  EXPECT_EQ(m.color(), Vec4(0.5f, 0.4f, 0.3f, 1.f));
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.2f);
  ASSERT_NE(m.mainTexture(), nullptr);
  EXPECT_EQ(m.mainTexture()->width, 32);
  EXPECT_EQ(m.mainTexture()->rgba.size(), 32u * 32u * 4u);
  // A null texture keeps its slot in the map with no picture behind it, so both the key and the
  // empty value are checked.
  EXPECT_TRUE(m.textures().count("_OcclusionMap")) << "the slot is declared";
  EXPECT_EQ(m.GetTexture("_OcclusionMap"), nullptr);
  EXPECT_EQ(m.mainTextureScale, Vec2(2.f, 3.f));
}

TEST_F(MaterialAssetTest, MissingOrEscapingTextureNamesTheField) {
  for (const char* path : {"nothing.png", "../outside.png"}) {
    // A new database for each path keeps the first failed load from affecting the second.
    AssetDatabase fresh{dir};
    fresh.assetTypes().Register<MaterialAsset>("Material");
    Write(std::string(R"({"assets": [{"type": "Material", "id": "mat/x", "textures": {"_MainTex": ")") +
          path + R"("}}]})");
    try {
      fresh.LoadAssetFile(dir / "m.assets.json");
      ADD_FAILURE() << path;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("textures._MainTex"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace platform
