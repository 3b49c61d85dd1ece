// Product models: the first byte picks the text (.gltf) or the binary container (.glb). A model that
// loads draws what it holds: every mesh has triangles, every index lies inside its mesh.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/content/asset_database.h"
#include "platform/physics/physics.h"
#include "platform/render/gltf_loader.h"
#include "platform/render/renderers.h"
#include "platform/ui/ui_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  if (size == 0) return 0;
  const bool binary = data[0] & 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto root = parvel::fuzz::Scratch();
  platform::AssetDatabase db(root);
  platform::RegisterUiTypes(db);
  platform::RegisterPhysicsTypes(db);
  try {
    auto tree = platform::LoadGltfBytes(bytes, binary, root / (binary ? "fuzz.glb" : "fuzz.gltf"), db);
    for (const auto* r : tree->GetComponentsInChildren<platform::MeshRenderer>(true)) {
      size_t triangles = 0;
      for (const auto& sub : r->mesh->submeshes) {
        triangles += sub.size() / 3;
        for (uint32_t i : sub)
          if (i >= r->mesh->positions.size()) parvel::fuzz::Broken("an index lies inside its mesh");
      }
      if (triangles == 0) parvel::fuzz::Broken("a mesh that loads has triangles");
    }
    (void)tree->CloneTree();
  } catch (const std::exception&) {
  }
  return 0;
}
