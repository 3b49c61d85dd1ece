#pragma once
// Ties the scene sun to the real world: feeds it the shared scene time every frame, and while the
// phone is held steady looking down, measures where true north lies in the AR scene (the AR
// camera's yaw minus the compass's true heading) and turns the sun's north direction when that
// moved by more than a tolerance.
#include <optional>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace platform {
class Camera;
class Compass;
class DeviceClock;
class Gyroscope;
}  // namespace platform

namespace parvel {

class SceneTime;
class SunLight;

class RealHeadingController : public platform::ComponentOf<RealHeadingController> {
 public:
  // The AR camera comes from the AR group's container (bound as platform::Camera).
  platform::Camera* _arSessionCamera = nullptr;
  std::vector<float> measuringCompass;
  platform::Vec3 _camTilt{0.f};
  float timerForActivision = 0.f;
  float timerForCompassDriftDetection = 0.f;
  SceneTime* _sceneTime = nullptr;
  parvel::SunLight* SunLight = nullptr;
  float stabilizedSecondsNeeded = 2.f;
  float tolerateDrift = 15.f;
  bool hasInitialized = false;
  float previousNorthOffset = 0.f;
  // What the log last said of the heading and the drift: each is written when it changes, not
  // every frame.
  std::optional<float> loggedHeading_;
  std::optional<float> loggedDrift_;

  std::optional<float> CameraToCompassAverage(std::vector<float>& values) const;
  float CompareAngles(float newOffset);
  void UpdateHeading(float myOffset);
  // Looking down between 5 and 120 degrees, roll within 2 degrees of level, no component of the
  // user acceleration at 0.5 or above (bounds excluded).
  static bool IsSteady(const platform::Vec3& camTilt, const platform::Vec3& userAcceleration);

  void Inject(platform::Container& c) override;
  // "_sceneTime": SceneTime asset id; "SunLight": path of the sun node in the same template;
  // "stabilizedSecondsNeeded", "tolerateDrift".
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
  void Awake() override;
  void Update() override;

 private:
  platform::Compass* compass_ = nullptr;
  platform::Gyroscope* gyroscope_ = nullptr;
  platform::DeviceClock* deviceClock_ = nullptr;
};

}  // namespace parvel
