// Authored JSON content: an assets file and a node template, read into a database that knows the
// platform's asset and component types.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/content/asset_database.h"
#include "platform/content/content_limits.h"
#include "platform/physics/physics.h"
#include "platform/render/material_asset.h"
#include "platform/ui/ui_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto root = parvel::fuzz::Scratch();
  platform::AssetDatabase db(root);
  platform::RegisterUiTypes(db);
  platform::RegisterPhysicsTypes(db);
  try {
    if (data[0] & 1) {
      const auto file = root / "fuzz.assets.json";
      {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
      }
      db.LoadAssetFile(file);
    } else {
      auto tree = db.BuildTree(platform::ParseJsonText(text, "fuzz.json"), "fuzz.json");
      (void)tree->CloneTree();
    }
  } catch (const std::exception&) {
    // Refused content names its reason; only crashes and sanitizer reports are findings.
  }
  return 0;
}
