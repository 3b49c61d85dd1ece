#pragma once
// Product models as glTF 2.0 files (.gltf with .bin, or .glb) loaded into node templates: the node
// hierarchy and transforms, meshes (positions, normals, tangents, two texture coordinate sets,
// vertex colours, morph targets as blend shapes; sparse and quantized accessors), materials
// (metallic-roughness with base-colour, metallic-roughness, normal, occlusion and emissive
// textures, their samplers and texture transforms, alpha modes) and, from each node's extras, the
// node's flags and components:
//   "extras": {"active": false, "layer": "Product", "components": [{"type": "...", ...fields}]}
// Components are read through the database's component factory and a LoadContext exactly as in
// JSON templates; references to nodes are paths from the model's root node.
//
// glTF's right-handed frame is mirrored into the scene's left-handed one by negating x; values in
// the extras are already in the scene's frame (metres, degrees). Texture coordinates are turned
// into the renderer's convention (v = 0 at the bottom of the picture).
//
// A file that needs an extension this loader does not read is refused naming the extension.
// What a file holds that the app does not use (lines and points, skins, animations, cameras,
// other scenes, optional extensions) is left out with one warning line each.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"

namespace platform {

class AssetDatabase;

struct GltfModel {
  std::unique_ptr<Node> root;
  // What was left out, one line each, naming the node, mesh, material or extension.
  std::vector<std::string> warnings;
  // The authored type names of each node's components from its extras, in order.
  std::map<const Node*, std::vector<std::string>> componentTypes;
};

// Extensions this loader reads; a file may require these.
const std::vector<std::string>& SupportedGltfExtensions();

// Throws ContentError naming the file, the node and the field. Buffers and pictures the file
// names are read from inside the content folder, or for a file from elsewhere from its own folder.
GltfModel LoadGltfModel(const std::filesystem::path& file, AssetDatabase& db);
// The same for the bytes of a file (binary: a .glb container); `file` names it in messages and its
// folder is where the buffers and images it names are looked for.
GltfModel LoadGltfModelBytes(std::string_view bytes, bool binary, const std::filesystem::path& file,
                             AssetDatabase& db);
// As LoadGltfModel(Bytes), writing the warnings to the diagnostic log ("glTF FILE: warning").
std::unique_ptr<Node> LoadGltfTemplate(const std::filesystem::path& file, AssetDatabase& db);
std::unique_ptr<Node> LoadGltfBytes(std::string_view bytes, bool binary, const std::filesystem::path& file,
                                    AssetDatabase& db);
// Lets db.Template("models/NAME") find NAME.gltf or NAME.glb.
void RegisterGltfLoader(AssetDatabase& db);

}  // namespace platform
