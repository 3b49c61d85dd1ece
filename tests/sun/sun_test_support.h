#pragma once
// A live scene with the packaged content, the render settings and a simulated phone bound in the
// project container: what the sun components need.
#include <memory>

#include "platform/content/asset_database.h"
#include "platform/device/simulated_device.h"
#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/runtime/world.h"
#include "sun/sun_types.h"

namespace sun_test {

struct SunScene {
  SunScene() {
    platform::Registry::Get().Reset();
    parvel::RegisterSunTypes(assets);
    renderSettings.skybox = std::make_shared<platform::Material>();
    renderSettings.skybox->shader = "Sky";
    auto& project = platform::Registry::Get().project();
    project.BindInstance(&assets);
    project.BindInstance(&renderSettings);
    device.BindTo(project);
    device.Attach(world);
    root = world.CreateGroup("AR");
  }
  ~SunScene() {
    device.Detach();
    platform::Registry::Get().Reset();
  }
  // A node with an AR camera, bound as the camera the sun components measure against.
  platform::Node* AddCamera() {
    auto cam = std::make_unique<platform::Node>("ARCamera");
    camera = cam->AddComponent<platform::Camera>();
    platform::Registry::Get().project().BindInstance(camera);
    return root->AddChild(std::move(cam));
  }

  platform::AssetDatabase assets{PARVEL_CONTENT_DIR};
  platform::RenderSettings renderSettings;
  platform::SimulatedDevice device;
  platform::World world;
  platform::Node* root = nullptr;
  platform::Camera* camera = nullptr;
};

}  // namespace sun_test
