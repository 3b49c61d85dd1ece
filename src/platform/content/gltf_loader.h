#pragma once
// Product models as glTF 2.0 files (.gltf with .bin, or .glb) loaded into node templates: the node
// hierarchy and transforms, meshes (positions, normals, texture coordinates, morph targets as
// blend shapes), materials (base colour, base-colour texture, occlusion texture) and, from each
// node's extras, the node's flags and components:
//   "extras": {"active": false, "layer": "Product", "components": [{"type": "...", ...fields}]}
// Components are read through the database's component factory and a LoadContext exactly as in
// JSON templates; references to nodes are paths from the model's root node.
//
// glTF's right-handed frame is mirrored into the scene's left-handed one by negating x; values in
// the extras are already in the scene's frame (metres, degrees).
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/scene/node.h"

namespace platform {

class AssetDatabase;

// Throws ContentError naming the file, the node and the field.
std::unique_ptr<Node> LoadGltfTemplate(const std::filesystem::path& file, AssetDatabase& db);
// The same for the bytes of a file (binary: a .glb container); `file` names it in messages and its
// folder is where the buffers and images it names are looked for.
std::unique_ptr<Node> LoadGltfBytes(std::string_view bytes, bool binary, const std::filesystem::path& file,
                                    AssetDatabase& db);
// Lets db.Template("models/NAME") find NAME.gltf or NAME.glb.
void RegisterGltfLoader(AssetDatabase& db);

}  // namespace platform
