/*
 * Builds a live AR scene around a tracker simulated from an environment file. The constructor
 * loads the environment, gives it to the provider, and binds the provider before it adds the
 * components to one node tree. A test then aims the phone and runs frames, and reads the results
 * through the component pointers. The registry is shared state that is reset at both ends of a
 * rig's life, so rigs must follow one another and not overlap.
 */
#pragma once
// A live AR group for tests: the simulated yard tracker, the session, the AR camera and the
// plane, ray-cast and point-cloud managers, each bound in the group's container.
#include <memory>
#include <string>

#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_point_cloud_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"

namespace testing_ar {

struct ARRig {
  explicit ARRig(const std::string& environment = "yard",
                 const std::function<void(platform::SimulatedTrackingSettings&)>& tune = {}) {
    platform::Registry::Get().Reset();
    platform::Environment env = platform::Environment::Load(std::string(PARVEL_CONTENT_DIR) +
                                                            "/environments/" + environment + ".json");
    // Runs before the move below, so the changed settings reach the provider. An empty function is
    // skipped.
    if (tune) tune(env.tracking);
    provider = std::make_unique<platform::SimulatedYardProvider>(std::move(env));
    container = &platform::Registry::Get().ContainerFor("AR");
    // Bound under the interface type as a raw pointer; the unique_ptr member keeps ownership.
    container->BindInstance<platform::ARProvider>(provider.get());
    root = world.CreateGroup("AR");
    platform::Node* origin = root->AddChild("AR Session Origin");
    session = origin->AddComponent<platform::ARSession>();
    container->BindInstance(session);
    platform::Node* camNode = origin->AddChild("AR Camera");
    camera = camNode->AddComponent<platform::Camera>();
    // Portrait screen: its centre is pixel (540, 960).
    camera->pixelWidth = 1080;
    camera->pixelHeight = 1920;
    container->BindInstance(camera);
    planes = origin->AddComponent<platform::ARPlaneManager>();
    container->BindInstance(planes);
    raycasts = origin->AddComponent<platform::ARRaycastManager>();
    container->BindInstance(raycasts);
    points = origin->AddComponent<platform::ARPointCloudManager>();
    container->BindInstance(points);
    camNode->AddComponent<platform::ARCamera>();
  }
  // The body runs before the members are destroyed, so the registry is cleared while the world and
  // provider still exist.
  ~ARRig() {
    root = nullptr;
    platform::Registry::Get().Reset();
  }

  void Aim(const platform::Vec3& from, const platform::Vec3& at) { provider->AimAt(from, at); }
  // Runs whole frames for about this many simulated seconds.
  void Run(double seconds) { world.RunFrames(static_cast<int>(seconds * 45.0 + 0.5)); }
  double time() const { return world.clock().time; }

  platform::World world;
  std::unique_ptr<platform::SimulatedYardProvider> provider;
  // The raw pointers from here on are borrowed and not deleted by the rig.
  platform::Container* container = nullptr;
  platform::Node* root = nullptr;
  platform::ARSession* session = nullptr;
  platform::Camera* camera = nullptr;
  platform::ARPlaneManager* planes = nullptr;
  platform::ARRaycastManager* raycasts = nullptr;
  platform::ARPointCloudManager* points = nullptr;
};

}  // namespace testing_ar
