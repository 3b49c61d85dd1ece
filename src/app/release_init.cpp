/*
 * Listens for finished loads, requests the scenes that are not loaded yet, and gives up its own
 * group when a load is reported.
 */
#include "app/release_init.h"

#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/runtime/world.h"
#include "platform/scenes/scene_manager.h"

namespace parvel {

void ReleaseInit::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void ReleaseInit::Inject(platform::Container& c) {
  c.Resolve(sceneManager_);
}

void ReleaseInit::Start() {
  world()->clock().targetFrameRate = _targetFrameRate;
  // Subscribed before the first request, so that a load finishing at once is not missed.
  subscriptions_ += sceneManager_->sceneLoaded.Subscribe(this, &ReleaseInit::HandleSceneLoaded);
  for (const auto& scene : _scenesToLoad)
    if (!sceneManager_->IsLoaded(scene)) sceneManager_->LoadAdditive(scene);
}

void ReleaseInit::HandleSceneLoaded(const std::string&) {
  // Whichever scene has loaded, the group to unload is the one holding this node.
  sceneManager_->UnloadAsync(world()->GroupOf(*node()));
}

void ReleaseInit::OnDestroy() {
  subscriptions_.Clear();
}

}  // namespace parvel
