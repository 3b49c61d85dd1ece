#pragma once
// The start-up group's one component: sets the frame rate, loads the other groups added to what
// is loaded, and unloads its own group once a group has loaded.
#include <string>
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {
class SceneManager;
}

namespace parvel {

class ReleaseInit : public platform::ComponentOf<ReleaseInit> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Optional("_targetFrameRate", _targetFrameRate);
    v.Required("_scenesToLoad", _scenesToLoad);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void OnDestroy() override;
  void HandleSceneLoaded(const std::string& scene);

  int _targetFrameRate = 45;
  std::vector<std::string> _scenesToLoad;  // in loading order

 private:
  platform::SceneManager* sceneManager_ = nullptr;
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
