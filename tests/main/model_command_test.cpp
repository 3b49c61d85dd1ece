// `parvel model` as a product designer runs it: the catalogue's models are clean; a file with
// loose edges is usable with its warning; a file that needs an unknown extension, breaks an
// invariant or carries no Product is not, and says why.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/png.h"
#include "platform/storage/data_folder.h"
#include "support/gltf_writer.h"
#include "support/run_parvel.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using parvel::testing::RunParvel;

TEST(ModelCommand, EveryCatalogueModelIsCleanAndUsable) {
  int count = 0;
  for (const auto& e : fs::directory_iterator(fs::path(PARVEL_CONTENT_DIR) / "models")) {
    if (e.path().extension() != ".gltf") continue;
    ++count;
    SCOPED_TRACE(e.path().string());
    int status = -1;
    const std::string out = RunParvel("model " + e.path().string(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("warnings: none\n"), std::string::npos) << out;
    EXPECT_NE(out.find("errors: none\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Product"), std::string::npos) << out;
    EXPECT_NE(out.find("materials:\n"), std::string::npos) << out;
  }
  // An empty folder would leave the loop without a single check, so the count keeps the test from
  // passing on nothing.
  EXPECT_GE(count, 6);
}

class ModelCommandFile : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so each works in its own temporary folder, which
  // is removed here even after a failed check.
  ~ModelCommandFile() override { fs::remove_all(dir); }
  // A product of one quad with a colour part, as the catalogue's models are built.
  static json ProductNodes(int mesh) {
    // mesh is an index into the document's meshes. Node 0 holds the Product and names node 1, the
    // panel, as its child. The order counts: UnusableFilesSayWhyAndFail reaches the Product as
    // component 1 of node 0 and the ColorApplicant as component 0 of node 1.
    const json sets = {{{"title", "COLOR_TITLE_CONSTRUCTION"}, {"colorSchemes", {"scheme/frame/ral9016"}}}};
    return json::array(
        {{{"name", "Sample"},
          {"children", {1}},
          {"extras",
           {{"components",
             {{{"type", "BoxVolume"}, {"size", {1, 1, 0.1}}},
              {{"type", "Product"},
               {"_colorSchemesSets", sets},
               {"_minSize", {0.5, 0.5, 0.1}},
               {"_maxSize", {2, 2, 0.1}},
               {"_stickToGround", true}}}}}}},
         {{"name", "Panel"},
          {"mesh", mesh},
          {"extras",
           {{"components",
             {{{"type", "ColorApplicant"}, {"_identifier", "color/frame"}, {"_setIndex", 0}}}}}}}});
  }
  // Edits to w.doc must be done before this call, which writes the document and returns its path
  // for the command line.
  std::string Write(testing_support::GltfWriter& w, const std::string& name) {
    const fs::path file = dir / name;
    w.Write(file);
    return file.string();
  }
  fs::path dir = platform::DataFolder::MakeTemporary("parvel-model-command");
};

TEST_F(ModelCommandFile, LooseEdgesAreWarnedAndThePreviewDrawn) {
  testing_support::GltfWriter w;
  json edges = w.Quad();
  // Mode 1 means separate line segments in glTF. The mesh thus has a quad to draw and a second
  // primitive of lines, and the expected 4 vertices and 2 triangles count the quad alone.
  edges["mode"] = 1;
  w.Push("meshes", {{"name", "Panel"}, {"primitives", {w.Quad(), edges}}});
  w.doc["nodes"] = ProductNodes(0);
  const std::string file = Write(w, "edges.gltf");
  const fs::path png = dir / "preview.png";
  int status = -1;
  // The size lies within the limits ProductNodes sets: 1.5 and 1 fall between 0.5 and 2, and the
  // depth is 0.1 at both ends.
  const std::string out = RunParvel(
      "model " + file + " --out " + png.string() + " --width 90 --height 160 --size 1.5,1,0.1", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Panel: mesh 'Panel' (4 vertices, 2 triangles; 'Default'), ColorApplicant"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("warnings:\n  node 'Panel' mesh 'Panel' primitive 1: lines left out"), std::string::npos)
      << out;
  // "not usable" ends in the same text; the zero status checked above tells the two apart.
  EXPECT_NE(out.find("usable\n"), std::string::npos) << out;
  const platform::RgbImage img = platform::ReadPng(png);
  EXPECT_EQ(img.width, 90);
  EXPECT_EQ(img.height, 160);
}

TEST_F(ModelCommandFile, UnusableFilesSayWhyAndFail) {
  struct Case {
    const char* name;
    const char* expect;
  };
  const Case cases[] = {{"required.gltf", "KHR_draco_mesh_compression"},
                        {"no_product.gltf", "carries no Product"},
                        {"bad_index.gltf", "targetMaterialIndex"},
                        {"no_mesh.gltf", "the model draws nothing"}};
  // Each case starts from the same product and breaks one thing, so the expected message can be
  // traced to that edit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GltfWriter w;
    w.Push("meshes", {{"name", "Panel"}, {"primitives", {w.Quad()}}});
    w.doc["nodes"] = ProductNodes(0);
    const std::string name = c.name;
    if (name == "required.gltf") w.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"};
    if (name == "no_product.gltf") w.doc["nodes"][0]["extras"]["components"].erase(1);
    // The mesh has one primitive and so one material at most, which leaves nothing at index 3.
    if (name == "bad_index.gltf") w.doc["nodes"][1]["extras"]["components"][0]["targetMaterialIndex"] = 3;
    if (name == "no_mesh.gltf") {
      // The ColorApplicant goes along with the mesh it would colour. The mesh stays in the
      // document, but no node refers to it.
      w.doc["nodes"][1].erase("mesh");
      w.doc["nodes"][1].erase("extras");
    }
    int status = -1;
    const std::string out = RunParvel("model " + Write(w, c.name), status);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find(c.expect), std::string::npos) << out;
    EXPECT_NE(out.find("not usable\n"), std::string::npos) << out;
  }
}

}  // namespace
