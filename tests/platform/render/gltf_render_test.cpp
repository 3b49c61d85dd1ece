// glTF files drawn as exporters mean them: a picture's top-left corner shows top left, alpha modes
// drawn as opaque, cut out or blended, vertex colours multiplied in; and materials that tell metal,
// painted aluminium and fabric apart.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/content/asset_database.h"
#include "platform/render/gltf_loader.h"
#include "platform/storage/data_folder.h"
#include "render_fixture.h"
#include "support/gltf_writer.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GltfWriter;

class GltfRender : public RenderFixture {
 protected:
  void TearDown() override {
    db_.reset();
    fs::remove_all(dir_);
  }
  // A camera that sees the 1 m quad of GltfWriter::Quad fill the whole picture.
  void FrameTheQuad() {
    const float distance = 0.5f / std::tan(30.f * math::kDeg2Rad);
    AddCamera({0.f, 0.f, -distance}, {0.f, 0.f, 0.f}, 64, 64);
  }
  // Loads the document with one node "Quad" of mesh 0 into the scene.
  Node* Place(GltfWriter& w, const std::string& name) {
    w.doc["nodes"] = {{{"name", "Quad"}, {"mesh", 0}}};
    const fs::path file = dir_ / (name + ".gltf");
    w.Write(file);
    models_.push_back(LoadGltfModel(file, *db_).root);
    return world_.Instantiate(*models_.back(), root_);
  }
  fs::path dir_ = DataFolder::MakeTemporary("parvel-gltf-render");
  std::unique_ptr<AssetDatabase> db_ = std::make_unique<AssetDatabase>(dir_);
  std::vector<std::unique_ptr<Node>> models_;
};

// An 8 x 8 picture, white with a red top-left quarter, on an unlit quad filling the screen.
TEST_F(GltfRender, APicturesTopLeftCornerShowsTopLeft) {
  FrameTheQuad();
  std::vector<uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool mark = x < 4 && y < 4;
      px.insert(px.end(),
                {255, static_cast<uint8_t>(mark ? 0 : 255), static_cast<uint8_t>(mark ? 0 : 255), 255});
    }
  GltfWriter w;
  w.doc["extensionsUsed"] = {"KHR_materials_unlit"};
  const int tex = w.Texture(8, 8, px, {{"magFilter", 9728}, {"wrapS", 33071}, {"wrapT", 33071}});
  w.Push("materials", {{"name", "Marked"},
                       {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", tex}}}}},
                       {"extensions", {{"KHR_materials_unlit", json::object()}}}});
  w.Push("meshes", {{"name", "Quad"}, {"primitives", {w.Quad(0)}}});
  Place(w, "marked");
  const RgbImage img = Render();
  const Vec3 topLeft = img.Mean(8, 8, 24, 24), topRight = img.Mean(40, 8, 56, 24),
             bottomLeft = img.Mean(8, 40, 24, 56);
  EXPECT_GT(topLeft.x, 0.9f);
  EXPECT_LT(topLeft.y, 0.1f) << "the mark is top left";
  EXPECT_GT(topRight.y, 0.9f);
  EXPECT_GT(bottomLeft.y, 0.9f);
}

// A red unlit quad whose alpha is 0.4 over the grey background, in each alpha mode.
TEST_F(GltfRender, AlphaModesAreDrawnAsSuch) {
  struct Case {
    const char* mode;
    double cutoff;
    Vec3 expected;
  };
  const Vec3 grey(0.5f), red(1.f, 0.f, 0.f);
  const Case cases[] = {{"OPAQUE", 0.5, red},
                        {"MASK", 0.5, grey},
                        {"MASK", 0.3, red},
                        {"BLEND", 0.5, red * 0.4f + grey * 0.6f}};
  FrameTheQuad();
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.cutoff));
    GltfWriter w;
    w.doc["extensionsUsed"] = {"KHR_materials_unlit"};
    w.Push("materials", {{"name", "Tinted"},
                         {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.0, 0.0, 0.4}}}},
                         {"alphaMode", c.mode},
                         {"alphaCutoff", c.cutoff},
                         {"extensions", {{"KHR_materials_unlit", json::object()}}}});
    w.Push("meshes", {{"name", "Quad"}, {"primitives", {w.Quad(0)}}});
    Node* quad = Place(w, "alpha" + std::to_string(i++));
    const Vec3 seen = RgbImage(Render()).Mean(24, 24, 40, 40);
    EXPECT_NEAR(seen.x, c.expected.x, 0.03f);
    EXPECT_NEAR(seen.y, c.expected.y, 0.03f);
    world_.Release(quad);
    world_.Step();
  }
}

// COLOR_0 multiplies the base colour: a white material on green vertices draws green.
TEST_F(GltfRender, VertexColoursMultiplyTheBaseColour) {
  FrameTheQuad();
  GltfWriter w;
  w.doc["extensionsUsed"] = {"KHR_materials_unlit"};
  w.Push("materials", {{"name", "White"}, {"extensions", {{"KHR_materials_unlit", json::object()}}}});
  json quad = w.Quad(0);
  quad["attributes"]["COLOR_0"] = w.Accessor(std::vector<float>{0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, "VEC3");
  w.Push("meshes", {{"name", "Quad"}, {"primitives", {quad}}});
  Place(w, "coloured");
  const Vec3 seen = Render().Mean(24, 24, 40, 40);
  EXPECT_LT(seen.x, 0.05f);
  EXPECT_GT(seen.y, 0.95f);
}

// The same light grey as smooth metal, painted aluminium and fabric, lit from the camera's side:
// where the light is mirrored into the camera the metal and the paint shine above the fabric;
// lit from aside, the metal is the darkest (it has no diffuse light of its own).
TEST_F(GltfRender, MetalPaintAndFabricReadDifferently) {
  AddCamera({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}, 48, 48);
  MeshRenderer* box = AddBox({0.f, 0.f, 0.f}, Vec3(1.f), Vec4(0.8f, 0.8f, 0.8f, 1.f));
  Light* light = AddLight({0.f, 0.f, 1.f}, 0.5f);
  light->shadows = LightShadows::None;
  struct Surface {
    const char* name;
    float metallic, glossiness;
  };
  const Surface surfaces[] = {{"metal", 1.f, 0.8f}, {"paint", 0.2f, 0.5f}, {"fabric", 0.f, 0.1f}};
  float mirrored[3], aside[3];
  for (int i = 0; i < 3; ++i) {
    box->materials[0]->SetFloat("_Metallic", surfaces[i].metallic);
    box->materials[0]->SetFloat("_Glossiness", surfaces[i].glossiness);
    light->node()->SetRotation(math::LookRotation({0.f, 0.f, 1.f}));
    mirrored[i] = LuminanceAt(Render(), {0.f, 0.f, -0.5f});
    light->node()->SetRotation(math::LookRotation(glm::normalize(Vec3(0.8f, 0.f, 0.6f))));
    aside[i] = LuminanceAt(Render(), {0.f, 0.f, -0.5f});
  }
  EXPECT_GT(mirrored[0], mirrored[2] + 0.1f) << "metal shines";
  EXPECT_GT(mirrored[1], mirrored[2] + 0.1f) << "paint shines";
  EXPECT_LT(aside[0], aside[2] - 0.15f) << "metal away from its highlight";
  EXPECT_LT(aside[0], aside[1] - 0.15f);
}

}  // namespace
}  // namespace platform::testing
