/*
 * Switches the particle visualizer on its own node on or off with each application state change.
 * Inject looks up the state source, Start finds the visualizer and subscribes, and OnDestroy ends
 * the subscription.
 */
#pragma once
// Shows the tracker's feature points only in the listed application states.
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {
class ARPointCloudParticleVisualizer;
}

namespace parvel {

class AppController;
class AppState;

class ARPointCloudRenderer : public platform::ComponentOf<ARPointCloudRenderer> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Assets("_activeInState", _activeInState, false);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void OnDestroy() override;

  // Compared by pointer; with an empty list every state change turns the visualizer off.
  std::vector<const AppState*> _activeInState;
  AppController* _appController = nullptr;
  platform::ARPointCloudParticleVisualizer* _aRPointCloudParticleVisualizer = nullptr;

 private:
  void OnStateChanged(const AppState* state);
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
