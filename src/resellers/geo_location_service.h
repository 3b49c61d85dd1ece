/*
 * Lets other code ask how far a place is from the user without dealing with the device. A caller
 * either checks hasHereLocation or waits for didUpdateLocation before it uses the coordinates or
 * CalcDistanceFromHere.
 */
#pragma once
// Finds the user's position once per run when the app enters `_activateInState`, and gives
// distances from there.
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {
class LocationService;
}

namespace parvel {

class AppController;
class AppState;

class GeoLocationService : public platform::ComponentOf<GeoLocationService> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.OptionalAsset("_activateInState", _activateInState);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void OnDestroy() override;

  void DidChangeState(const AppState* appState);
  bool hasHereLocation() const { return _hasLocation; }
  double CalcDistanceFromHere(float latitude, float longitude) const;
  float latitude() const { return _latitude; }
  float longitude() const { return _longitude; }

  platform::Event<GeoLocationService> didUpdateLocation;

  // Not owned; filled from the content data and compared by address.
  const AppState* _activateInState = nullptr;

 private:
  platform::Task LookUpLocation();

  float _latitude = 0.f;
  float _longitude = 0.f;
  // Turns true with the first fix and is not reset. Until then both coordinates are 0, which is no
  // reading.
  bool _hasLocation = false;
  AppController* _appController = nullptr;
  platform::LocationService* location_ = nullptr;
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
