#pragma once
// Decides where the ground is: keeps one ground marker at the height of the lowest tracked plane
// reported so far and raises didFindGround each time it takes a plane as the ground.
#include <vector>

#include "platform/ar/trackable_id.h"
#include "platform/math/math.h"
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {
class ARPlaneManager;
class Camera;
struct ARPlanesChangedEventArgs;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;

class GroundController : public platform::ComponentOf<GroundController> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Template("_groundRendererPrefab", _groundRendererPrefab, false);
    v.Assets("_showGroundStates", _showGroundStates, false);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void OnDestroy() override;

  // The marker's world position; zero when there is no marker.
  platform::Vec3 position() const;
  const platform::TrackableId& GroundInstanceTrackableId() const { return _groundInstanceTrackableId; }
  // Destroys the marker; the stored plane id stays.
  void Reset();
  platform::Node* groundInstance() const { return _groundInstance.get(); }

  platform::Event<GroundController> didFindGround;

  platform::ARPlaneManager* _planeManager = nullptr;
  const platform::Node* _groundRendererPrefab = nullptr;
  std::vector<const AppState*> _showGroundStates;
  AppController* _appController = nullptr;
  platform::Camera* _sessionCamera = nullptr;

 private:
  void OnPlanesChanged(const platform::ARPlanesChangedEventArgs& args);
  void OnStateChanged(const AppState* state);
  void Consider(const platform::TrackableId& id, float y);
  void TakeAsGround(const platform::TrackableId& id, float y);

  platform::Weak<platform::Node> _groundInstance;
  platform::TrackableId _groundInstanceTrackableId;
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
