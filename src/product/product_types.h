#pragma once
// Registers the catalogue's asset types, the product model's component types and the glTF
// template loader with an asset database.
namespace platform {
class AssetDatabase;
}

namespace parvel {

void RegisterProductTypes(platform::AssetDatabase& db);

}  // namespace parvel
