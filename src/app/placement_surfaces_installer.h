#pragma once
// Lets the product controller read the ground and the wall: binds the ground controller as the
// ground position and the wall controller as the wall's foot points, each through a small
// adapter that this installer owns.
#include <memory>

#include "platform/di/mono_installer.h"

namespace parvel {

class GroundController;
class WallController;
class GroundPosition;
class WallPoints;

class PlacementSurfacesInstaller
    : public platform::ComponentOf<PlacementSurfacesInstaller, platform::MonoInstaller> {
 public:
  PlacementSurfacesInstaller();
  PlacementSurfacesInstaller(const PlacementSurfacesInstaller& o);
  ~PlacementSurfacesInstaller() override;

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void InstallBindings(platform::Container& container) override;

  GroundController* _groundController = nullptr;
  WallController* _wallController = nullptr;

 private:
  std::unique_ptr<GroundPosition> ground_;
  std::unique_ptr<WallPoints> wall_;
};

}  // namespace parvel
