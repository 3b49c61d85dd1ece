// Product models: the first byte picks the text (.gltf) or the binary container (.glb).
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/content/asset_database.h"
#include "platform/physics/physics.h"
#include "platform/render/gltf_loader.h"
#include "platform/ui/ui_types.h"

// Loads everything after the first byte as a model, against a fresh database that knows the UI and
// physics types, then clones the resulting tree; a std::exception counts as a refusal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  if (size == 0) return 0;
  const bool binary = data[0] & 1;
  // Needs the size check above: a one-byte input gives an empty model.
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto root = parvel::fuzz::Scratch();
  platform::AssetDatabase db(root);
  platform::RegisterUiTypes(db);
  platform::RegisterPhysicsTypes(db);
  try {
    auto tree = platform::LoadGltfBytes(bytes, binary, root / (binary ? "fuzz.glb" : "fuzz.gltf"), db);
    (void)tree->CloneTree();
  } catch (const std::exception&) {
  }
  return 0;
}
