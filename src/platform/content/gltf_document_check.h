#pragma once
// The glTF document checked before it is read: every index names an entry of its list, every
// array of numbers has its length and holds numbers, every field the loader reads has its type
// and, where glTF names the values, one of them. The glTF reader passes over what it cannot take
// (a matrix of strings becomes no matrix, a sampler of 999 no sampler), which would make a model
// load as something its author did not make; here each is refused with its field named.
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// Throws ContentError naming `file` and the field ("textures[0].sampler").
void CheckGltfDocument(const nlohmann::json& doc, const std::string& file);

}  // namespace platform
