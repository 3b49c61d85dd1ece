#pragma once
// Registers the shared services of the AR group: each an existing object of the group.
#include "platform/di/mono_installer.h"

namespace platform {
class Camera;
class ARSession;
class ARPlaneManager;
class ARRaycastManager;
class ARPointCloudManager;
}  // namespace platform

namespace parvel {

class AppController;
class AnalyticsTrackingController;
class ProductController;
class GroundController;
class WallController;
class SunDaylight;

class ARMonoInstaller : public platform::ComponentOf<ARMonoInstaller, platform::MonoInstaller> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void InstallBindings(platform::Container& container) override;

  AppController* _appControllerInstance = nullptr;
  AnalyticsTrackingController* _analyticsTrackingController = nullptr;
  ProductController* _productControllerInstance = nullptr;
  // Optional: a group without AR leaves them out.
  GroundController* _groundControllerInstance = nullptr;
  WallController* _wallControllerInstance = nullptr;
  platform::Camera* _sessionCamera = nullptr;
  platform::ARSession* _arSession = nullptr;
  platform::ARPointCloudManager* _arPointCloudManager = nullptr;
  platform::ARRaycastManager* _arRaycastManager = nullptr;
  platform::ARPlaneManager* _arPlaneManager = nullptr;
  SunDaylight* _sunDaylight = nullptr;  // the sun tab says when the sun is down
};

}  // namespace parvel
