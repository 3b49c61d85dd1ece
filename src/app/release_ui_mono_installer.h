#pragma once
// Registers the shared services of the UI group: the location service (an object of the group)
// and the reseller list services (each made from its template when first resolved).
#include "platform/di/mono_installer.h"

namespace platform {
class Node;
}

namespace parvel {

class GeoLocationService;

class ReleaseUIMonoInstaller : public platform::ComponentOf<ReleaseUIMonoInstaller, platform::MonoInstaller> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void InstallBindings(platform::Container& container) override;

  GeoLocationService* _geoLocationService = nullptr;
  const platform::Node* _resellersContainerModel = nullptr;
  const platform::Node* _resellerFileProvider = nullptr;
};

}  // namespace parvel
