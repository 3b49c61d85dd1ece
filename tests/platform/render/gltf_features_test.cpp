// What exporters write beyond our own generator, one small file per feature: texture coordinates
// in the renderer's convention, sparse and quantized accessors, vertex colours, tangents, the
// material model with its texture slots, alpha modes and glTF's default material; what is refused
// (required extensions) and what is left out with a warning (lines, skins, animations, optional
// extensions).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/render/gltf_loader.h"
#include "platform/render/renderers.h"
#include "platform/storage/content_error.h"
#include "platform/storage/data_folder.h"
#include "support/gltf_writer.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GltfWriter;

class GltfFeatures : public ::testing::Test {
 protected:
  void SetUp() override { Registry::Get().Reset(); }
  void TearDown() override {
    db.reset();
    fs::remove_all(dir);
    Registry::Get().Reset();
  }
  // Writes the document with one node "Part" wearing mesh 0 and loads it.
  GltfModel Load(GltfWriter& w, const std::string& name = "part") {
    if (!w.doc.contains("nodes")) w.Push("nodes", {{"name", "Part"}, {"mesh", 0}});
    const fs::path file = dir / (name + ".gltf");
    w.Write(file);
    return LoadGltfModel(file, *db);
  }
  static const Mesh& MeshOf(const GltfModel& m) {
    if (auto* r = m.root->GetComponent<MeshRenderer>()) return *r->mesh;
    return *m.root->GetComponent<SkinnedMeshRenderer>()->mesh;
  }
  static const Material& MaterialOf(const GltfModel& m, size_t slot = 0) {
    return *m.root->GetComponent<Renderer>()->materials.at(slot);
  }
  static bool Warned(const GltfModel& m, const std::string& a, const std::string& b = "") {
    for (const auto& w : m.warnings)
      if (w.find(a) != std::string::npos && w.find(b) != std::string::npos) return true;
    return false;
  }
  static std::string Joined(const GltfModel& m) {
    std::string s;
    for (const auto& w : m.warnings) s += w + "\n";
    return s;
  }

  fs::path dir = DataFolder::MakeTemporary("parvel-gltf-features");
  std::unique_ptr<AssetDatabase> db = std::make_unique<AssetDatabase>(dir);
};

// glTF's v runs down the picture; the mesh keeps the renderer's v, up from the bottom row.
TEST_F(GltfFeatures, TextureCoordinatesAreTurnedIntoTheRenderersConvention) {
  GltfWriter w;
  json quad = w.Quad();
  quad["attributes"]["TEXCOORD_1"] =
      w.Accessor(std::vector<float>{0.25f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}, "VEC2");
  w.Push("meshes", {{"name", "Quad"}, {"primitives", {quad}}});
  const GltfModel m = Load(w);
  const Mesh& mesh = MeshOf(m);
  ASSERT_EQ(mesh.uvs.size(), 4u);
  EXPECT_EQ(mesh.uvs[0], Vec2(0.f, 1.f)) << "glTF's top left is the renderer's v = 1";
  EXPECT_EQ(mesh.uvs[2], Vec2(1.f, 0.f));
  ASSERT_EQ(mesh.uvs2.size(), 4u);
  EXPECT_EQ(mesh.uvs2[0], Vec2(0.25f, 1.f));
  EXPECT_EQ(mesh.uvs2[3], Vec2(0.f, 0.f));
  EXPECT_TRUE(m.warnings.empty()) << Joined(m);
}

// A sparse accessor replaces some elements of its base (or of zeros, without a buffer view):
// how exporters write shape keys that move a few vertices.
TEST_F(GltfFeatures, SparseAccessorsSubstituteTheirElements) {
  GltfWriter w;
  json quad = w.Quad();
  // Positions: vertex 2 moved down by sparse substitution over the base buffer.
  const int pos = quad["attributes"]["POSITION"];
  w.doc["accessors"][pos]["sparse"] = {
      {"count", 1},
      {"indices", {{"bufferView", w.View(std::vector<uint8_t>{2}.data(), 1)}, {"componentType", 5121}}},
      {"values", {{"bufferView", w.View(std::vector<float>{-0.5f, -2.f, 0.f}.data(), 12)}}}};
  // A morph target of zeros but for vertex 1 and 3, with no buffer view of its own.
  const std::vector<uint16_t> which = {1, 3};
  const std::vector<float> deltas = {0.f, 0.f, 1.f, 0.f, 0.f, 2.f};
  const int target =
      w.Push("accessors", {{"componentType", 5126},
                           {"count", 4},
                           {"type", "VEC3"},
                           {"sparse",
                            {{"count", 2},
                             {"indices", {{"bufferView", w.View(which.data(), 4)}, {"componentType", 5123}}},
                             {"values", {{"bufferView", w.View(deltas.data(), 24)}}}}}});
  quad["targets"] = {{{"POSITION", target}}};
  w.Push("meshes", {{"name", "Quad"}, {"primitives", {quad}}});
  const GltfModel m = Load(w);
  const Mesh& mesh = MeshOf(m);
  EXPECT_EQ(mesh.positions[2], Vec3(0.5f, -2.f, 0.f)) << "substituted, x mirrored";
  EXPECT_EQ(mesh.positions[1], Vec3(0.5f, 0.5f, 0.f)) << "kept, x mirrored";
  ASSERT_EQ(mesh.blendShapes.size(), 1u);
  const auto& d = mesh.blendShapes[0].deltaPositions;
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0], Vec3(0.f));
  EXPECT_EQ(d[1], Vec3(0.f, 0.f, 1.f));
  EXPECT_EQ(d[2], Vec3(0.f));
  EXPECT_EQ(d[3], Vec3(0.f, 0.f, 2.f));

  // A substitution outside the accessor is refused, not written.
  w.doc["accessors"][target]["sparse"]["count"] = 2;
  const std::vector<uint16_t> outside = {1, 9};
  w.doc["accessors"][target]["sparse"]["indices"]["bufferView"] = w.View(outside.data(), 4);
  EXPECT_THROW(Load(w, "outside"), ContentError);
}

// KHR_mesh_quantization: integer positions, normalised signed normals and normalised unsigned
// texture coordinates; without the extension declared the file is refused naming it.
TEST_F(GltfFeatures, QuantizedAttributesNeedTheirExtension) {
  GltfWriter w;
  const std::vector<int16_t> pos = {2, 2, 0, -2, 2, 0, -2, -2, 0};
  const std::vector<int8_t> nor = {0, 0, -127, 0, 0, -127, 0, 0, -127};
  const std::vector<uint16_t> uv = {0, 0, 65535, 0, 65535, 32768};
  json prim = {{"attributes",
                {{"POSITION", w.Accessor(pos, "VEC3")},
                 {"NORMAL", w.Accessor(nor, "VEC3", true)},
                 {"TEXCOORD_0", w.Accessor(uv, "VEC2", true)}}}};
  w.Push("meshes", {{"name", "Tri"}, {"primitives", {prim}}});
  try {
    Load(w, "undeclared");
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("KHR_mesh_quantization"), std::string::npos) << e.what();
  }
  w.doc["extensionsUsed"] = {"KHR_mesh_quantization"};
  w.doc["extensionsRequired"] = {"KHR_mesh_quantization"};
  const GltfModel m = Load(w);
  const Mesh& mesh = MeshOf(m);
  EXPECT_EQ(mesh.positions[0], Vec3(-2.f, 2.f, 0.f));
  EXPECT_EQ(mesh.normals[0], Vec3(0.f, 0.f, -1.f));
  EXPECT_NEAR(mesh.uvs[2].y, 1.f - 32768.f / 65535.f, 1e-6f);
  EXPECT_EQ(mesh.uvs[1], Vec2(1.f, 1.f));
  EXPECT_TRUE(m.warnings.empty()) << Joined(m);
}

// COLOR_0 as normalised bytes without alpha: kept per vertex with alpha 1.
TEST_F(GltfFeatures, VertexColoursAreKept) {
  GltfWriter w;
  json quad = w.Quad();
  quad["attributes"]["COLOR_0"] =
      w.Accessor(std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, "VEC3", true);
  w.Push("meshes", {{"name", "Quad"}, {"primitives", {quad, w.Quad()}}});
  const GltfModel m = Load(w);
  const Mesh& mesh = MeshOf(m);
  ASSERT_EQ(mesh.colors.size(), 8u) << "the second primitive gets white";
  EXPECT_EQ(mesh.colors[0], Vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(mesh.colors[2], Vec4(0.f, 0.f, 1.f, 1.f));
  EXPECT_EQ(mesh.colors[5], Vec4(1.f));
}

// Materials: factors, every texture slot with its set and transform, sampler wrap modes, alpha
// modes; a primitive without a material wears glTF's default (white, metallic, rough, opaque).
TEST_F(GltfFeatures, MaterialsKeepTheirSlotsSamplersAndAlphaModes) {
  GltfWriter w;
  const std::vector<uint8_t> px(4 * 4 * 4, 200);
  const int clampMirror = w.Texture(4, 4, px, {{"wrapS", 33071}, {"wrapT", 33648}, {"magFilter", 9728}});
  const int plain = w.Texture(4, 4, px);
  w.doc["extensionsUsed"] = {"KHR_texture_transform", "KHR_materials_emissive_strength"};
  w.Push("materials",
         {{"name", "Painted"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {0.5, 0.25, 1.0, 1.0}},
            {"metallicFactor", 0.3},
            {"roughnessFactor", 0.6},
            {"baseColorTexture",
             {{"index", clampMirror},
              {"extensions", {{"KHR_texture_transform", {{"offset", {0.5, 0.0}}, {"scale", {2.0, 2.0}}}}}}}},
            {"metallicRoughnessTexture", {{"index", plain}, {"texCoord", 1}}}}},
          {"normalTexture", {{"index", plain}, {"scale", 0.5}}},
          {"occlusionTexture", {{"index", plain}, {"strength", 0.75}}},
          {"emissiveFactor", {1.0, 0.5, 0.0}},
          {"emissiveTexture", {{"index", plain}}},
          {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 2.0}}}}},
          {"alphaMode", "MASK"},
          {"alphaCutoff", 0.3}});
  w.Push("materials", {{"name", "Glass"}, {"alphaMode", "BLEND"}});
  json quad = w.Quad(0);
  quad["attributes"]["TEXCOORD_1"] = quad["attributes"]["TEXCOORD_0"];
  w.Push("meshes", {{"name", "Quads"}, {"primitives", {quad, w.Quad(1), w.Quad()}}});
  const GltfModel m = Load(w);
  EXPECT_TRUE(m.warnings.empty()) << Joined(m);

  const Material& painted = MaterialOf(m, 0);
  EXPECT_EQ(painted.color(), Vec4(0.5f, 0.25f, 1.f, 1.f));
  EXPECT_FLOAT_EQ(painted.GetFloat("_Metallic"), 0.3f);
  EXPECT_FLOAT_EQ(painted.GetFloat("_Glossiness"), 0.4f);
  EXPECT_FLOAT_EQ(painted.GetFloat("_BumpScale"), 0.5f);
  EXPECT_FLOAT_EQ(painted.GetFloat("_OcclusionStrength"), 0.75f);
  EXPECT_EQ(Vec3(painted.GetColor("_EmissionColor")), Vec3(2.f, 1.f, 0.f));
  EXPECT_EQ(painted.alphaMode, AlphaMode::Mask);
  EXPECT_FLOAT_EQ(painted.GetFloat("_Cutoff"), 0.3f);
  for (const char* slot : {"_MainTex", "_MetallicRoughnessMap", "_BumpMap", "_OcclusionMap", "_EmissionMap"})
    EXPECT_NE(painted.GetTexture(slot), nullptr) << slot;
  const auto base = painted.mainTexture();
  EXPECT_EQ(base->wrapU, TextureWrap::Clamp);
  EXPECT_EQ(base->wrapV, TextureWrap::Mirror);
  EXPECT_FALSE(base->smooth);
  EXPECT_EQ(painted.GetTexture("_BumpMap")->wrapU, TextureWrap::Repeat);
  EXPECT_EQ(painted.GetMapping("_MetallicRoughnessMap").uvSet, 1);
  // The transform maps glTF's (0, 0) (the picture's top left) to (0.5, 0) in glTF terms, which is
  // (0.5, 1) in the renderer's: from the renderer's (0, 1) it must land there.
  const TextureMapping t = painted.GetMapping("_MainTex");
  EXPECT_EQ(t.uvSet, 0);
  const Vec2 topLeft = t.Apply(Vec2(0.f, 1.f)), bottomRight = t.Apply(Vec2(1.f, 0.f));
  EXPECT_NEAR(topLeft.x, 0.5f, 1e-6f);
  EXPECT_NEAR(topLeft.y, 1.f, 1e-6f);
  EXPECT_NEAR(bottomRight.x, 2.5f, 1e-6f);
  EXPECT_NEAR(bottomRight.y, -1.f, 1e-6f);

  EXPECT_EQ(MaterialOf(m, 1).alphaMode, AlphaMode::Blend);
  const Material& fallback = MaterialOf(m, 2);
  EXPECT_EQ(fallback.alphaMode, AlphaMode::Opaque);
  EXPECT_EQ(fallback.color(), Vec4(1.f));
  EXPECT_FLOAT_EQ(fallback.GetFloat("_Metallic"), 1.f);
  EXPECT_FLOAT_EQ(fallback.GetFloat("_Glossiness"), 0.f);
}

// A normal map needs tangents: made from the texture coordinates where the file has none, so
// that the bitangent (w * normal x tangent) runs up the picture.
TEST_F(GltfFeatures, TangentsAreMadeForNormalMaps) {
  GltfWriter w;
  const int tex = w.Texture(2, 2, std::vector<uint8_t>(16, 128));
  w.Push("materials", {{"name", "Bumpy"}, {"normalTexture", {{"index", tex}}}});
  w.Push("meshes", {{"name", "Quad"}, {"primitives", {w.Quad(0)}}});
  const GltfModel m = Load(w);
  const Mesh& mesh = MeshOf(m);
  ASSERT_EQ(mesh.tangents.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Vec3 t(mesh.tangents[i]);
    EXPECT_NEAR(glm::length(t), 1.f, 1e-5f);
    EXPECT_NEAR(glm::dot(t, mesh.normals[i]), 0.f, 1e-5f);
    EXPECT_NEAR(t.x, 1.f, 1e-5f) << "u grows to the scene's right";
    const Vec3 b = glm::cross(mesh.normals[i], t) * mesh.tangents[i].w;
    EXPECT_NEAR(b.y, 1.f, 1e-5f) << "the picture's top is up";
  }

  // Authored tangents are mirrored with the positions and keep the same bitangent.
  json quad = w.doc["meshes"][0]["primitives"][0];
  quad["attributes"]["TANGENT"] =
      w.Accessor(std::vector<float>{-1, 0, 0, 1, -1, 0, 0, 1, -1, 0, 0, 1, -1, 0, 0, 1}, "VEC4");
  w.doc["meshes"][0]["primitives"][0] = quad;
  const GltfModel authored = Load(w, "authored");
  const Mesh& am = MeshOf(authored);
  EXPECT_EQ(am.tangents[0], Vec4(1.f, 0.f, 0.f, -1.f));
  const Vec3 b = glm::cross(am.normals[0], Vec3(am.tangents[0])) * am.tangents[0].w;
  EXPECT_NEAR(b.y, 1.f, 1e-5f);
}

// A file that needs an extension the app cannot read is refused naming the extension, before
// tinygltf trips over its symptoms; an optional one is left out with one warning.
TEST_F(GltfFeatures, RequiredExtensionsAreRefusedByNameOptionalOnesWarned) {
  for (const char* ext : {"KHR_draco_mesh_compression", "EXT_made_up"}) {
    SCOPED_TRACE(ext);
    GltfWriter w;
    w.doc["extensionsUsed"] = {ext};
    w.doc["extensionsRequired"] = {ext};
    // Draco's compressed primitives have accessors without data, which tinygltf refuses.
    w.Push("accessors", {{"componentType", 5125}, {"count", 3}, {"type", "SCALAR"}});
    w.Push("meshes",
           {{"name", "Squeezed"}, {"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 0}}}}});
    try {
      Load(w, ext);
      FAIL() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(ext), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("extensionsRequired"), std::string::npos) << e.what();
    }
  }
  GltfWriter w;
  w.doc["extensionsUsed"] = {"KHR_materials_clearcoat", "KHR_lights_punctual"};
  w.Push("materials",
         {{"name", "Lacquer"}, {"extensions", {{"KHR_materials_clearcoat", {{"clearcoatFactor", 1}}}}}});
  w.Push("meshes", {{"name", "Quad"}, {"primitives", {w.Quad(0)}}});
  const GltfModel m = Load(w);
  EXPECT_EQ(m.warnings.size(), 2u) << Joined(m);
  EXPECT_TRUE(Warned(m, "material 'Lacquer'", "KHR_materials_clearcoat")) << Joined(m);
  EXPECT_TRUE(Warned(m, "KHR_lights_punctual")) << Joined(m);
}

// Loose edges and points are skipped with a warning naming node and mesh, the triangles kept;
// skins and animations are reported.
TEST_F(GltfFeatures, LinesSkinsAndAnimationsAreLeftOutWithAWarning) {
  GltfWriter w;
  json edges = w.Quad();
  edges["mode"] = 1;
  edges["indices"] = w.Accessor(std::vector<uint16_t>{0, 1, 1, 2}, "SCALAR");
  json points = w.Quad();
  points["mode"] = 0;
  w.Push("meshes", {{"name", "Frame"}, {"primitives", {edges, w.Quad(), points}}});
  w.Push("nodes", {{"name", "Part"}, {"mesh", 0}, {"skin", 0}, {"children", {1}}});
  w.Push("nodes", {{"name", "Bone"}});
  w.Push("skins", {{"name", "Armature"}, {"joints", {1}}});
  const int times = w.Accessor(std::vector<float>{0.f, 1.f}, "SCALAR");
  const int turns = w.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0.7071f, 0, 0.7071f}, "VEC4");
  w.doc["accessors"][times]["min"] = {0.0};
  w.doc["accessors"][times]["max"] = {1.0};
  w.Push("animations", {{"name", "Open"},
                        {"samplers", {{{"input", times}, {"output", turns}}}},
                        {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}});
  const GltfModel m = Load(w);
  const Mesh& mesh = MeshOf(m);
  EXPECT_EQ(mesh.submeshes.size(), 1u);
  EXPECT_EQ(m.root->GetComponent<Renderer>()->materials.size(), 1u);
  EXPECT_EQ(m.warnings.size(), 4u) << Joined(m);
  EXPECT_TRUE(Warned(m, "mesh 'Frame' primitive 0", "lines")) << Joined(m);
  EXPECT_TRUE(Warned(m, "mesh 'Frame' primitive 2", "points")) << Joined(m);
  EXPECT_TRUE(Warned(m, "skin 'Armature'", "'Part'")) << Joined(m);
  EXPECT_TRUE(Warned(m, "animation 'Open'")) << Joined(m);
}

}  // namespace
}  // namespace platform
