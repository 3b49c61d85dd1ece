#pragma once

namespace platform {
class AssetDatabase;
}

namespace parvel {

// The reseller services the UI group's content names: ResellerFileProvider,
// ResellersContainerModel and GeoLocationService.
void RegisterResellersTypes(platform::AssetDatabase& db);

}  // namespace parvel
