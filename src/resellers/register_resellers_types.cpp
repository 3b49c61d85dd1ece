/*
 * Ties three reseller classes to the type names that content uses; a name changed here would no
 * longer match content that still has the old one.
 */
#include "resellers/register_resellers_types.h"

#include "platform/content/asset_database.h"
#include "resellers/geo_location_service.h"
#include "resellers/reseller_file_provider.h"
#include "resellers/resellers_container_model.h"

namespace parvel {

void RegisterResellersTypes(platform::AssetDatabase& db) {
  auto& c = db.componentTypes();
  c.Register<ResellerFileProvider>("ResellerFileProvider");
  c.Register<ResellersContainerModel>("ResellersContainerModel");
  c.Register<GeoLocationService>("GeoLocationService");
}

}  // namespace parvel
