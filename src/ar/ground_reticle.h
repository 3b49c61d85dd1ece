#pragma once
// The visible part of the ground marker: it lies where the screen's centre meets the ground
// (the marker's own height), so the user sees the found ground where they aim. Within
// `_maxDistance` of the camera; farther, or aiming above the horizon, it stays under the phone.
#include "platform/scene/component.h"

namespace platform {
class Camera;
}

namespace parvel {

class GroundReticle : public platform::ComponentOf<GroundReticle> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Optional("_maxDistance", _maxDistance);
    v.Optional("_lift", _lift);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void LateUpdate() override;

  float _maxDistance = 15.f;
  float _lift = 0.003f;  // above the ground, so the ground's own picture does not cover it
  platform::Camera* _sessionCamera = nullptr;
};

}  // namespace parvel
