// Product models from glTF files: hierarchy, transforms mirrored into the scene's frame, meshes with
// blend shapes, materials, and the components of the node extras with their node references.
#include "platform/render/gltf_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/storage/data_folder.h"
#include "product/product_types.h"
#include "product/snap_behaviours.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds small glTF documents in memory, writes them to a temporary folder and loads them through
// AssetDatabase::Template to check the nodes or the error that come out. Document packs its vertex
// data into one buffer with Append, and Base64 turns that buffer into a data URI, so a .gltf needs
// no separate buffer file. SetUp must have put the texture, the asset ids and the database in
// place before Load is called. The parameterised cases place one broken component in a fixed tree
// and compare the text of the ContentError, while the binary test unpacks the same data URI into a
// .glb.
std::string Base64(const std::vector<uint8_t>& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    const uint32_t v =
        (in[i] << 16) | ((i + 1 < in.size() ? in[i + 1] : 0) << 8) | (i + 2 < in.size() ? in[i + 2] : 0);
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? k[v & 63] : '=';
  }
  return out;
}

template <typename T>
void Append(std::vector<uint8_t>& b, const std::vector<T>& v) {
  // The old size is taken before the resize, because it is where the new bytes start. The values
  // are copied as raw host bytes, which match glTF's little-endian data on a little-endian
  // machine.
  const size_t at = b.size();
  b.resize(at + v.size() * sizeof(T));
  std::memcpy(b.data() + at, v.data(), v.size() * sizeof(T));
}

// A document with four meshes: 0 a unit cube, 1 the cube with a morph target "Tilt", 2 a cube flat
// along x, 3 the cube with two materials. Material 1 has a base-colour and an occlusion texture.
json Document(const json& nodes) {
  std::vector<float> pos, nor, uv, delta, flat;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the side in x, y and z: corner 5 (binary 101) is (0.5, -0.5,
    // 0.5). The index list below relies on this numbering.
    const float x = i & 1 ? 0.5f : -0.5f, y = i & 2 ? 0.5f : -0.5f, z = i & 4 ? 0.5f : -0.5f;
    pos.insert(pos.end(), {x, y, z});
    nor.insert(nor.end(), {0.f, 1.f, 0.f});
    uv.insert(uv.end(), {x + 0.5f, y + 0.5f});
    // Each vertex moves by the same 0.25 in x, so checking the first delta is enough to see the
    // mirroring.
    delta.insert(delta.end(), {0.25f, 0.f, 0.f});
    // With x at 0 for every corner the mesh has no extent along x, which the zero_renderer_size
    // case depends on.
    flat.insert(flat.end(), {0.f, y, z});
  }
  std::vector<uint16_t> idx = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                               2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
  std::vector<uint8_t> bin;
  // The order of these calls fixes the byte offsets written by hand in bufferViews. Eight VEC3
  // floats take 8 * 3 * 4 = 96 bytes, eight VEC2 take 64, and 36 indices of 2 bytes take 72, so
  // the deltas start at 256 + 72 = 328 and the whole buffer is 520 bytes. Changing an array means
  // changing the views and the accessor counts too.
  Append(bin, pos);    // 0
  Append(bin, nor);    // 96
  Append(bin, uv);     // 192
  Append(bin, idx);    // 256, 72 bytes
  Append(bin, delta);  // 328
  Append(bin, flat);   // 424
  auto view = [](int off, int len) { return json{{"buffer", 0}, {"byteOffset", off}, {"byteLength", len}}; };
  auto acc = [](int v, int type, int count, const char* kind) {
    return json{{"bufferView", v}, {"componentType", type}, {"count", count}, {"type", kind}};
  };
  json a0 = acc(0, 5126, 8, "VEC3");
  a0["min"] = {-0.5, -0.5, -0.5};
  a0["max"] = {0.5, 0.5, 0.5};
  json a5 = acc(5, 5126, 8, "VEC3");
  a5["min"] = {0, -0.5, -0.5};
  a5["max"] = {0, 0.5, 0.5};
  // Normals, texture coordinates and indices are shared by all the meshes; a primitive differs
  // only in its position accessor and its material.
  auto prim = [](int position, int material) {
    return json{{"attributes", {{"POSITION", position}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
                {"indices", 3},
                {"material", material}};
  };
  json morph = prim(0, 0);
  // The target holds position deltas only. Its name comes from the mesh's targetNames extra, and
  // its starting weight of 0.5 from the mesh's weights.
  morph["targets"] = json::array({{{"POSITION", 4}}});
  return json{
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes", nodes},
      {"meshes",
       {{{"name", "Cube"}, {"primitives", {prim(0, 0)}}},
        {{"name", "Morph"},
         {"primitives", {morph}},
         {"weights", {0.5}},
         {"extras", {{"targetNames", {"Tilt"}}}}},
        {{"name", "Flat"}, {"primitives", {prim(5, 0)}}},
        {{"name", "Two"}, {"primitives", {prim(0, 0), prim(0, 1)}}}}},
      {"materials",
       {{{"name", "Frame"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.2, 0.3, 0.4, 1.0}}}}},
        {{"name", "Cloth"},
         {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}},
         {"occlusionTexture", {{"index", 0}}}}}},
      {"textures", {{{"source", 0}}}},
      {"images", {{{"uri", "ao.png"}}}},
      {"accessors",
       {a0, acc(1, 5126, 8, "VEC3"), acc(2, 5126, 8, "VEC2"), acc(3, 5123, 36, "SCALAR"),
        acc(4, 5126, 8, "VEC3"), a5}},
      {"bufferViews",
       {view(0, 96), view(96, 96), view(192, 64), view(256, 72), view(328, 96), view(424, 96)}},
      {"buffers",
       {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}}}};
}

class GltfLoader : public ::testing::Test {
 protected:
  // Runs before each test, so every case starts with an empty registry, its own folder and its own
  // database. The product types are registered before the asset file is loaded, since its entries
  // name their types.
  void SetUp() override {
    Registry::Get().Reset();
    fs::create_directories(dir / "models");
    fs::copy_file(fs::path(PARVEL_CONTENT_DIR) / "models/textures/ao_soft.png", dir / "models/ao.png");
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // LoadAssetFile reads it.
    std::ofstream(dir / "ids.assets.json") << R"({"assets": [{"type": "ColorIdentifier", "id": "color/frame"},
      {"type": "AnimationIdentifier", "id": "anim/open", "_title": "ANIM_OPEN"},
      {"type": "Material", "id": "mat/white"},
      {"type": "ColorScheme", "id": "scheme/white", "_schemeName": "COLOR_WHITE",
       "_colorCouples": [{"_colorIdentifier": "color/frame", "_material": "mat/white"}]}]})";
    db = std::make_unique<AssetDatabase>(dir);
    parvel::RegisterProductTypes(*db);
    db->LoadAssetFile(dir / "ids.assets.json");
  }
  void TearDown() override {
    // The database goes first, while its folder still exists; the registry is emptied last so that
    // nothing carries over into the next test.
    db.reset();
    fs::remove_all(dir);
    Registry::Get().Reset();
  }
  // Writes the nodes into a full document and loads it by its path without the extension, the same
  // form of key that finds a .glb in ReadsBinaryContainers.
  const Node& Load(const std::string& name, const json& nodes) {
    std::ofstream(dir / "models" / (name + ".gltf")) << Document(nodes).dump();
    return db->Template("models/" + name);
  }
  fs::path dir = DataFolder::MakeTemporary("parvel-gltf");
  std::unique_ptr<AssetDatabase> db;
};

TEST_F(GltfLoader, BuildsTheTreeMeshesMaterialsAndComponents) {
  // Children are given as positions in this list: 1, 2 and 3 are Slat, Lid and Flat, and Lid's
  // child 4 is Target. The scene in Document names node 0, so the model's root must come first.
  const json nodes = {
      {{"name", "Model"},
       {"children", {1, 2, 3}},
       {"extras", {{"components", {{{"type", "BoxVolume"}, {"size", {2, 1, 1}}}}}}}},
      {{"name", "Slat"},
       {"mesh", 1},
       {"translation", {1, 2, 3}},
       {"rotation", {0, 0.7071068, 0, 0.7071068}},
       {"extras",
        {{"components", {{{"type", "SnapToPointBehaviour"}, {"_axe", "Z"}, {"_snapTo", "Lid/Target"}}}}}}},
      {{"name", "Lid"}, {"mesh", 3}, {"children", {4}}, {"extras", {{"active", false}, {"layer", "UI"}}}},
      {{"name", "Flat"}, {"mesh", 2}},
      {{"name", "Target"}, {"translation", {0, 0, 5}}}};
  const Node& root = Load("model", nodes);
  ASSERT_EQ(root.name(), "Model");
  ASSERT_EQ(root.childCount(), 3u);
  const Node* slat = root.Find("Slat");
  ASSERT_NE(slat, nullptr);
  EXPECT_EQ(slat->localPosition(), Vec3(-1.f, 2.f, 3.f)) << "x mirrored into the left-handed frame";
  // A turn of +90 degrees about glTF's y is -90 about the scene's y.
  EXPECT_NEAR(slat->localEulerAngles().y, 270.f, 1e-3f);

  auto* skinned = slat->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr) << "a mesh with morph targets is skinned";
  ASSERT_EQ(skinned->mesh->blendShapes.size(), 1u);
  EXPECT_EQ(skinned->mesh->blendShapes[0].name, "Tilt");
  // Deltas are mirrored like positions: 0.25 in the file becomes -0.25 here.
  EXPECT_EQ(skinned->mesh->blendShapes[0].deltaPositions[0], Vec3(-0.25f, 0.f, 0.f));
  // The file's weight runs from 0 to 1 and the renderer's from 0 to 100, so 0.5 reads as 50.
  EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(0), 50.f);
  EXPECT_EQ(skinned->mesh->submeshes[0].size(), 36u);
  EXPECT_EQ(skinned->materials[0]->GetColor("_Color"), Vec4(0.2f, 0.3f, 0.4f, 1.f));

  const Node* lid = root.Find("Lid");
  EXPECT_FALSE(lid->activeSelf());
  EXPECT_EQ(lid->layer(), db->LayerIndex("UI"));
  auto* two = lid->GetComponent<MeshRenderer>();
  ASSERT_EQ(two->materials.size(), 2u);
  ASSERT_NE(two->materials[1]->mainTexture(), nullptr);
  EXPECT_EQ(two->materials[1]->mainTexture()->width, 32);
  // Both slots point at texture 0 of the file, and the pointers are compared: one texture object
  // must serve both.
  EXPECT_EQ(two->materials[1]->GetTexture("_OcclusionMap"), two->materials[1]->mainTexture());
  EXPECT_EQ(two->materials[0], skinned->materials[0]) << "one material of the file is shared";
  // Each primitive of the mesh becomes a submesh, matched by one entry in the renderer's
  // materials.
  EXPECT_EQ(two->mesh->submeshes.size(), 2u);

  // Node references resolve inside the model and follow a copy.
  auto* snap = slat->GetComponent<parvel::SnapToPointBehaviour>();
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(snap->_snapTo, root.Find("Lid/Target"));
  World world;
  // The copy's reference has to lead to the copy's own Target; one still pointing into the
  // template would tie every instance to the same node.
  Node* copy = world.Instantiate(root, world.CreateGroup("AR"));
  EXPECT_EQ(copy->Find("Slat")->GetComponent<parvel::SnapToPointBehaviour>()->_snapTo,
            copy->Find("Lid/Target"));
}

// One broken model: the components that cause the failure and the text its error must contain.
struct BadCase {
  // Serves as test name, file name and, for missing_box, as the switch that changes the root, so
  // it must be unique and use only letters, digits and underscores.
  const char* label;
  json components;  // of node "Holder/Part", with the given mesh and a child "Element" with the same
  // Index into Document's meshes: 0 is the plain cube, 2 the one flat along x.
  int mesh;
  // Text looked for in the message; where a whole component is lacking it is a phrase such as "box
  // volume" instead of a field name.
  const char* field;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw value.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.label;
}

class GltfBadModel : public GltfLoader, public ::testing::WithParamInterface<BadCase> {};

// A model that breaks an invariant fails to load with the file, the node and the field named.
TEST_P(GltfBadModel, FailsNamingFileNodeAndField) {
  const BadCase& c = GetParam();
  // A single colour scheme set, so index 0 is the only valid one and the set_index case fails with
  // 1.
  const json sets = {{{"title", "COLOR_TITLE_CONSTRUCTION"}, {"colorSchemes", {"scheme/white"}}}};
  json root = {{"name", "Model"},
               {"children", {1}},
               {"extras",
                {{"components",
                  {{{"type", "BoxVolume"}, {"size", {2, 1, 1}}},
                   {{"type", "Product"}, {"_colorSchemesSets", sets}}}}}}};
  // Removes the BoxVolume, the first component, and leaves the Product. The fault then lies with
  // the root, which is why the expected node below is 'Model' for this case.
  if (std::string(c.label) == "missing_box") root["extras"]["components"].erase(0);
  json holder = {{"name", "Holder"}, {"children", {2}}};
  json part = {
      {"name", "Part"}, {"mesh", c.mesh}, {"children", {3}}, {"extras", {{"components", c.components}}}};
  json element = {{"name", "Element"}, {"mesh", c.mesh}};
  try {
    // The order must agree with the children indices above: root 0, holder 1, part 2, element 3.
    Load(c.label, json::array({root, holder, part, element}));
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find(std::string("models/") + c.label + ".gltf"), std::string::npos) << m;
    EXPECT_NE(m.find(std::string(c.label) == "missing_box" ? "node 'Model'" : "node 'Holder/Part'"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find(c.field), std::string::npos) << m;
  }
}

const json kFrame = {{"type", "ColorApplicant"}, {"_identifier", "color/frame"}};
// Each case breaks one rule and leaves the rest of the model valid. In material_index the cube has
// one material, so index 1 is past the end. In zero_renderer_size the spacing of 0.2 is fine, but
// mesh 2 measures 0 along x. In missing_skinned_mesh, mesh 0 has no morph targets and so gets no
// skinned renderer. The lambda at the end names each test after its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, GltfBadModel,
    ::testing::Values(
        BadCase{
            "zero_spacing",
            {{{"type", "RepeatAxeBehaviour"}, {"_element", "Holder/Part/Element"}, {"_elementDistance", 0}}},
            0,
            "_elementDistance"},
        BadCase{"zero_renderer_size",
                {{{"type", "RepeatAxeBehaviour"},
                  {"_element", "Holder/Part/Element"},
                  {"_elementDistance", 0.2}}},
                2,
                "_element"},
        BadCase{"negative_fill",
                {{{"type", "RepeatAxeFillBehaviour"},
                  {"_elementMeshRenderer", "Holder/Part/Element"},
                  {"_rendererSize", -1}}},
                0,
                "_rendererSize"},
        BadCase{"axis_w", {{{"type", "ScaleAxeBehaviour"}, {"_axe", "W"}}}, 0, "_axe"},
        BadCase{"axis_three",
                {{{"type", "RotationAnimator"}, {"_axe", 3}, {"_identifier", "anim/open"}}},
                0,
                "_axe"},
        BadCase{
            "material_index",
            {json{{"type", "ColorApplicant"}, {"_identifier", "color/frame"}, {"targetMaterialIndex", 1}}},
            0,
            "targetMaterialIndex"},
        BadCase{"set_index",
                {json{{"type", "ColorApplicant"}, {"_identifier", "color/frame"}, {"_setIndex", 1}}},
                0,
                "_setIndex"},
        BadCase{"missing_box", {kFrame}, 0, "box volume"},
        BadCase{"missing_skinned_mesh",
                {{{"type", "BlendShapeAnimator"}, {"_identifier", "anim/open"}}},
                0,
                "skinned mesh"},
        BadCase{"missing_repeat",
                {{{"type", "BoxVolume"}}, {{"type", "RepeaterAnimator"}, {"_identifier", "anim/open"}}},
                0,
                "repeat behaviour"},
        BadCase{"missing_target", {{{"type", "SnapToPointBehaviour"}, {"_snapTo", "Nowhere"}}}, 0, "_snapTo"},
        BadCase{"unknown_type", {{{"type", "Teleporter"}}}, 0, "type"}),
    [](const auto& info) { return std::string(info.param.label); });

// The binary container: the same document with its buffer in the file's BIN chunk.
TEST_F(GltfLoader, ReadsBinaryContainers) {
  json doc = Document({{{"name", "Model"}, {"mesh", 0}}});
  const std::string uri = doc["buffers"][0]["uri"];
  std::vector<uint8_t> bin;
  {
    // Decode the data URI back into bytes for the BIN chunk.
    const std::string b64 = uri.substr(uri.find(',') + 1);
    // Each character adds six bits, and a byte is taken off as soon as eight are waiting. For
    // "TQ==", T (19) and Q (16) give 12 bits, 1232; shifted right by 4 that is 77, and the padding
    // ends the loop. High bits pushed out of the unsigned accumulator have already been used.
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : b64) {
      const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      const char* at = std::strchr(k, ch);
      if (ch == '=' || !at) break;
      acc = (acc << 6) | static_cast<uint32_t>(at - k);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bin.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
      }
    }
  }
  // In a .glb, a first buffer without a uri takes its bytes from the BIN chunk.
  doc["buffers"][0].erase("uri");
  // Chunk lengths must be multiples of 4. JSON is filled up with spaces, which keep it valid, and
  // the binary with zeros; this has to happen before any length is written.
  std::string text = doc.dump();
  while (text.size() % 4) text += ' ';
  while (bin.size() % 4) bin.push_back(0);
  std::ofstream out(dir / "models/packed.glb", std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  u32(0x46546C67);
  u32(2);
  // The total covers the 12-byte header and, for each of the two chunks, 8 bytes of length and
  // type plus its padded body.
  u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  u32(static_cast<uint32_t>(text.size()));
  u32(0x4E4F534A);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  u32(static_cast<uint32_t>(bin.size()));
  u32(0x004E4942);
  out.write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
  // Closing flushes the stream; without it the loader could read a file cut short.
  out.close();
  const Node& root = db->Template("models/packed");
  auto* r = root.GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh->positions.size(), 8u);
}

TEST_F(GltfLoader, UnreadableFileNamesTheFile) {
  // The JSON stops in the middle of a value, so parsing itself fails; that failure must still
  // arrive as a ContentError carrying the path.
  std::ofstream(dir / "models/broken.gltf") << "{\"asset\": ";
  try {
    db->Template("models/broken");
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("models/broken.gltf"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace platform
