#pragma once
// Registers the shared services of the AR group: each an existing object of the group.
#include "platform/di/mono_installer.h"

namespace parvel {

class AppController;
class AnalyticsTrackingController;

class ARMonoInstaller : public platform::ComponentOf<ARMonoInstaller, platform::MonoInstaller> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void InstallBindings(platform::Container& container) override;

  AppController* _appControllerInstance = nullptr;
  AnalyticsTrackingController* _analyticsTrackingController = nullptr;
};

}  // namespace parvel
