/*
 * Binds what the reseller screens need: the location service is an existing component, while the
 * container model and the file provider are made from templates when the bindings are installed.
 */
#include "app/release_ui_mono_installer.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "platform/scenes/bind_template.h"
#include "resellers/geo_location_service.h"
#include "resellers/reseller_file_provider.h"
#include "resellers/resellers_container_model.h"

namespace parvel {

void ReleaseUIMonoInstaller::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_geoLocationService", _geoLocationService);
  _resellersContainerModel = ctx.TemplateRef(j, "_resellersContainerModel");
  _resellerFileProvider = ctx.TemplateRef(j, "_resellerFileProvider");
}

void ReleaseUIMonoInstaller::Remap(platform::Remapper& r) {
  // Only the component reference goes through the remapper; the two templates stay as Load set
  // them.
  r(_geoLocationService);
}

void ReleaseUIMonoInstaller::InstallBindings(platform::Container& c) {
  c.BindInstance<GeoLocationService>(_geoLocationService);
  // The instances are made under the installer's node, inside this group.
  platform::BindFromTemplate<ResellersContainerModel>(c, _resellersContainerModel, node());
  platform::BindFromTemplate<ResellerFileProvider>(c, _resellerFileProvider, node());
}

}  // namespace parvel
