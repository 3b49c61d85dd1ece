// A model's buffer file that is not a plain file inside the model's folder is refused with what it
// truly is: a pipe, a folder, a device, a link out of the folder; only a missing one is "not found".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/content/asset_database.h"
#include "platform/storage/content_error.h"
#include "platform/render/gltf_loader.h"
#include "platform/di/registry.h"
#include "platform/storage/data_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(GltfBufferFiles, EachUnreadableBufferSaysWhatItIs) {
  const fs::path dir = DataFolder::MakeTemporary("parvel-gltf-buffers");
  const fs::path models = dir / "content" / "models", outside = dir / "outside.bin";
  fs::create_directories(models);
  std::ofstream(outside) << "0123";
  struct Case {
    const char* uri;
    std::function<void(const fs::path&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"pipe.bin", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is a pipe"},
      {"folder.bin", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
      {"zero.bin", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "outside the model's folder"},
      {"out.bin", [&](const fs::path& p) { fs::create_symlink(outside, p); }, "outside the model's folder"},
      {"/dev/zero", [](const fs::path&) {}, "names the file /dev/zero by an absolute path"},
      {"dangling.bin", [&](const fs::path& p) { fs::create_symlink(dir / "none.bin", p); }, "No such file"},
      {"missing.bin", [](const fs::path&) {}, "not found"},
  };
  Registry::Get().Reset();
  AssetDatabase db(dir / "content");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    c.make(models / c.uri);
    const fs::path file = models / ("m" + std::to_string(++n) + ".gltf");
    std::ofstream(file) << R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": ")" << c.uri
                        << R"("}]})";
    try {
      LoadGltfModel(file, db);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  fs::remove_all(dir);
  Registry::Get().Reset();
}

}  // namespace
}  // namespace platform
