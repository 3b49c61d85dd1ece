#pragma once
// Registers the shared services of the UI group.
#include "platform/di/mono_installer.h"

namespace parvel {

class ReleaseUIMonoInstaller : public platform::ComponentOf<ReleaseUIMonoInstaller, platform::MonoInstaller> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void InstallBindings(platform::Container& container) override;
};

}  // namespace parvel
