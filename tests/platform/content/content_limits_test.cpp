// Hostile content: offsets that add up past 2^64, nesting deep enough to exhaust the stack, and
// ids or links that lead out of the content folder all fail with a message naming the file.
#include "platform/content/content_limits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/render/gltf_loader.h"
#include "platform/storage/content_error.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "session/scenario.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
constexpr size_t kMax = std::numeric_limits<size_t>::max();

TEST(ContentLimits, ElementRangesNeverWrapAround) {
  struct Case {
    size_t offset, count, stride, element, size;
    bool fits;
  };
  // The last element ends at offset + (count - 1) * stride + element: 0 + 2 * 12 + 12 = 36 fits 36
  // bytes exactly but not 35. An empty range must still start inside, so offset 37 of 36 is
  // refused with count 0. With a 64-bit size_t the wrapping rows look small when simply added:
  // kMax - 3 + 12 gives 8, (kMax / 4 + 1) * 4 gives 0, 8 + (kMax - 6) gives 1, and 2^62 elements
  // of 8 bytes come to 0.
  const Case cases[] = {
      {0, 3, 12, 12, 36, true},
      {0, 3, 12, 12, 35, false},
      {24, 1, 12, 12, 36, true},
      {0, 0, 12, 12, 0, true},
      {37, 0, 12, 12, 36, false},
      {kMax - 3, 1, 4, 12, 36, false},     // offset + element wraps
      {0, kMax / 4 + 2, 4, 4, 36, false},  // (count - 1) * stride wraps
      {8, 2, kMax - 6, 4, 36, false},      // offset + stride wraps to a small number
      {0, size_t{1} << 62, 8, 8, 64, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset << " " << c.count << " " << c.stride << " " << c.size);
    EXPECT_EQ(ElementsFit(c.offset, c.count, c.stride, c.element, c.size), c.fits);
  }
  EXPECT_TRUE(RangeFits(4, 32, 36));
  EXPECT_FALSE(RangeFits(kMax, 2, 36));
}

std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(ContentLimits, JsonNestingIsCountedWithoutBuildingIt) {
  EXPECT_EQ(JsonDepth("1"), 0);
  // Objects and arrays both count: object, array, object, array makes 4. A bare number opens
  // nothing, so it is 0.
  EXPECT_EQ(JsonDepth(R"({"a": [1, {"b": []}]})"), 4);
  // Text that ends with an array still open has no depth. The next line may dereference the result
  // only because Nested closes every bracket.
  EXPECT_FALSE(JsonDepth("[1, ").has_value());
  EXPECT_GT(*JsonDepth(Nested(1000000)), kMaxJsonDepth);
  try {
    ParseJsonText(Nested(100000), "deep.json");
    FAIL() << "parsed";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("deep.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(std::to_string(kMaxJsonDepth)), std::string::npos) << e.what();
  }
  // The limit itself is still allowed; only deeper text is refused.
  EXPECT_NO_THROW(ParseJsonText(Nested(kMaxJsonDepth), "ok.json"));
  // A number no type holds is a content error like any other (found by the scenario fuzz target).
  EXPECT_THROW(ParseJsonText(R"({"frames": 88E8888888888888})", "big.json"), ContentError);
}

// Gives each test two temporary folders, root for the content and outside for files that must stay
// out of reach, with a database on root that can load glTF models. The registry is process-wide,
// so it is reset before and after each test to keep its state from leaking into the next.
class HostileContent : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Get().Reset();
    fs::create_directories(root / "models");
    db = std::make_unique<AssetDatabase>(root);
    RegisterGltfLoader(*db);
  }
  void TearDown() override {
    db.reset();
    fs::remove_all(outside);
    fs::remove_all(root);
    Registry::Get().Reset();
  }
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Loads a template by id and returns the message it fails with ("" when it loads).
  std::string Failure(const std::string& id) {
    try {
      db->Template(id);
      return "";
    } catch (const ContentError& e) {
      return e.what();
    }
  }
  fs::path root = DataFolder::MakeTemporary("parvel-hostile");
  fs::path outside = DataFolder::MakeTemporary("parvel-outside");
  std::unique_ptr<AssetDatabase> db;
};

// One triangle; `edit` makes it hostile.
json Triangle() {
  // Nine floats take 36 bytes and three 16-bit indices 6, 42 in all; the views and the buffer
  // length below repeat these numbers and must change with them.
  std::vector<uint8_t> bin(36 + 6, 0);
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const uint16_t idx[3] = {0, 1, 2};
  std::memcpy(bin.data(), pos, 36);
  std::memcpy(bin.data() + 36, idx, 6);
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  // Base64: three bytes make 24 bits, cut into four 6-bit letters. On a little-endian machine the
  // first three index bytes 0, 0, 1 give AAAB.
  for (size_t i = 0; i < bin.size(); i += 3) {
    const uint32_t v =
        (bin[i] << 16) | ((i + 1 < bin.size() ? bin[i + 1] : 0) << 8) | (i + 2 < bin.size() ? bin[i + 2] : 0);
    b64 += k[(v >> 18) & 63];
    b64 += k[(v >> 12) & 63];
    b64 += i + 1 < bin.size() ? k[(v >> 6) & 63] : '=';
    b64 += i + 2 < bin.size() ? k[v & 63] : '=';
  }
  // The extra braces matter: nlohmann::json turns a list of string-keyed pairs into an object, so
  // one more pair is needed to make an array holding a single object.
  return json{
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes", {{{"name", "Model"}, {"mesh", 0}}}},
      {"meshes", {{{"name", "Tri"}, {"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}}}}}}},
      {"accessors",
       {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
        {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
      {"bufferViews",
       {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
        {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
      {"buffers", {{{"byteLength", 42}, {"uri", "data:application/octet-stream;base64," + b64}}}}};
}

// Every offset, stride and count of a model is checked against its buffer, sums included.
TEST_F(HostileContent, ModelOffsetsAndCountsStayInsideTheirBuffers) {
  struct Case {
    const char* label;
    std::function<void(json&)> edit;
  };
  const uint64_t big = uint64_t{1} << 63;
  // The wrapping edits look harmless once their sums pass 2^64: offset UINT64_MAX - 11 plus 36
  // bytes gives 24, big / 6 + 1 elements of 12 bytes give 8, and the view's UINT64_MAX - 3 plus 40
  // gives 36. The last case wraps nothing and asks for 4096 bytes of 42.
  const Case cases[] = {
      {"accessor_offset_wraps", [&](json& d) { d["accessors"][0]["byteOffset"] = UINT64_MAX - 11; }},
      {"count_times_stride_wraps", [&](json& d) { d["accessors"][0]["count"] = big / 6 + 1; }},
      {"view_offset_plus_length_wraps",
       [&](json& d) {
         d["bufferViews"][0]["byteOffset"] = UINT64_MAX - 3;
         d["bufferViews"][0]["byteLength"] = 40;
       }},
      {"stride_wraps",
       [&](json& d) {
         d["bufferViews"][1]["byteStride"] = 252;
         // 2^63 times a stride of 252 is a multiple of 2^64, so the product wraps to 0.
         d["accessors"][1]["count"] = big;
       }},
      {"view_longer_than_buffer", [&](json& d) { d["bufferViews"][0]["byteLength"] = 4096; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    json doc = Triangle();
    c.edit(doc);
    Write(root / "models" / (std::string(c.label) + ".gltf"), doc.dump());
    const std::string m = Failure(std::string("models/") + c.label);
    EXPECT_NE(m.find(std::string("models/") + c.label + ".gltf"), std::string::npos) << m;
  }
  // The unedited triangle has to load, which shows that the refusals above come from the edits.
  Write(root / "models/fine.gltf", Triangle().dump());
  EXPECT_EQ(Failure("models/fine"), "");
}

// Node chains, template children, templates of templates and nested arrays: each reader and
// builder stops at its depth with the file and the depth named.
TEST_F(HostileContent, DeepNestingFailsNamingFileAndDepth) {
  json doc = Triangle();
  doc["nodes"] = json::array();
  // Node i names node i + 1 as its child. The list is flat, so the JSON depth does not grow with
  // the chain and only a count of node levels can stop it.
  for (int i = 0; i < 5000; ++i) doc["nodes"].push_back({{"name", "n"}, {"children", {i + 1}}});
  doc["nodes"].push_back({{"name", "leaf"}});
  Write(root / "models/chain.gltf", doc.dump());

  std::string deepExtras = Triangle().dump();
  // dump() writes no spaces, so this finds the node's mesh key and not the meshes list. If the
  // text were absent, insert would throw.
  deepExtras.insert(deepExtras.find("\"mesh\":0"), "\"extras\":{\"x\":" + Nested(50000) + "},");
  Write(root / "models/extras.gltf", deepExtras);

  std::string chain;
  // Each level adds an object and an array, so with the leaf the JSON is 181 deep. For the node
  // limit to be the one named, 90 must exceed kMaxNodeDepth while 181 stays within kMaxJsonDepth.
  for (int i = 0; i < 90; ++i) chain += R"({"name": "n", "children": [)";
  chain += R"({"name": "leaf"})";
  for (int i = 0; i < 90; ++i) chain += "]}";
  Write(root / "ui/children.json", chain);
  Write(root / "ui/arrays.json", "{\"name\": \"a\", \"x\": " + Nested(100000) + "}");
  // Each file is shallow by itself; depth builds up only as t0 pulls in t1, t1 pulls in t2 and so
  // on, so the count must carry over from one template to the next.
  for (int i = 0; i < 500; ++i)
    Write(root / ("ui/t" + std::to_string(i) + ".json"),
          json{{"name", "t"}, {"children", {{{"template", "ui/t" + std::to_string(i + 1)}}}}}.dump());
  Write(root / "ui/t500.json", R"({"name": "end"})");

  struct Case {
    const char* id;
    const char* file;
    std::string depth;
  };
  const Case cases[] = {
      {"models/chain", "models/chain.gltf", std::to_string(kMaxNodeDepth)},
      {"models/extras", "models/extras.gltf", std::to_string(kMaxJsonDepth)},
      {"ui/children", "ui/children.json", std::to_string(kMaxNodeDepth)},
      {"ui/arrays", "ui/arrays.json", std::to_string(kMaxJsonDepth)},
      {"ui/t0", "ui/t", std::to_string(kMaxNodeDepth)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string m = Failure(c.id);
    EXPECT_NE(m.find(c.file), std::string::npos) << m;
    EXPECT_NE(m.find(c.depth), std::string::npos) << m;
  }
}

TEST_F(HostileContent, SettingsAndScenariosRefuseDeepNesting) {
  Write(root / "settings.json", "{\"a\": " + std::string(100000, '[') + "}");
  DeploymentSettings settings;
  EXPECT_THROW(settings.LoadFile(root / "settings.json"), ContentError);
  Write(root / "deep_scenario.json", "{\"steps\": [], \"comment\": " + Nested(100000) + "}");
  try {
    parvel::Scenario::Load(root / "deep_scenario.json");
    FAIL() << "loaded";
  } catch (const parvel::ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("deep_scenario.json"), std::string::npos) << e.what();
  }
}

// Ids are paths below the content folder: an absolute path, a way out through a link, and a
// model's buffer outside the folder are all refused; a model's names are never run by a shell.
TEST_F(HostileContent, IdsAndModelFilesStayInsideTheContentFolder) {
  // A valid template, so an id that reached it would load and Failure would return an empty
  // message.
  Write(outside / "secret.json", R"({"name": "secret"})");
  fs::create_directories(root / "ui");
  fs::create_directory_symlink(outside, root / "ui/linked");
  EXPECT_NE(Failure((outside / "secret").string()), "");
  EXPECT_NE(Failure((outside / "secret.json").string()), "");
  EXPECT_NE(Failure("ui/linked/secret"), "");
  EXPECT_FALSE(db->HasTemplate((outside / "secret").string()));
  EXPECT_FALSE(db->TryReadResourceText((outside / "secret.json").string()).has_value());
  EXPECT_FALSE(db->ContentFile((outside / "secret.json").string()).has_value());

  // Exactly the 42 bytes the model declares, so a wrong size cannot be the reason for the refusal.
  std::vector<char> bytes(42, 0);
  Write(outside / "buffer.bin", std::string(bytes.begin(), bytes.end()));
  const std::string marker = (outside / "ran").string();
  // The third name would create marker if a shell ever expanded it, which the check after the loop
  // looks for.
  for (const std::string& uri :
       {(outside / "buffer.bin").string(),
        std::string("../../") + outside.filename().string() + "/buffer.bin", "$(touch " + marker + ").bin"}) {
    SCOPED_TRACE(uri);
    json doc = Triangle();
    doc["buffers"][0]["uri"] = uri;
    Write(root / "models/linked.gltf", doc.dump());
    // The id is the same in each pass, so a new database keeps an earlier result from answering
    // for the rewritten file.
    db = std::make_unique<AssetDatabase>(root);
    RegisterGltfLoader(*db);
    EXPECT_NE(Failure("models/linked"), "");
  }
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
}  // namespace platform
