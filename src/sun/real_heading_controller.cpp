/*
 * Turns steady compass readings into a north direction for the scene light and hands that light
 * the scene's date and clock. While the phone is steady, Update advances a timer, gathers
 * camera-to-compass offsets in the second half of the window, then averages them and compares the
 * result with the last applied offset. An unsteady frame throws the window away. The date and
 * clock are passed on even when there is no camera or compass.
 */
#include "sun/real_heading_controller.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/device/compass.h"
#include "platform/device/device_clock.h"
#include "platform/device/gyroscope.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "platform/scene/remapper.h"
#include "sun/heading_math.h"
#include "sun/scene_time.h"
#include "sun/sun_light.h"

namespace parvel {

void RealHeadingController::Inject(platform::Container& c) {
  _arSessionCamera = c.TryResolve<platform::Camera>();
  compass_ = c.TryResolve<platform::Compass>();
  gyroscope_ = c.TryResolve<platform::Gyroscope>();
  deviceClock_ = c.TryResolve<platform::DeviceClock>();
}

void RealHeadingController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  const auto timeId = ctx.Optional<std::string>(j, "_sceneTime", "");
  if (!timeId.empty()) {
    // Awake writes the current time into this asset, so after the type check the mutable form is
    // fetched.
    ctx.AssetRef<SceneTime>(j, "_sceneTime");  // fails with the field named when it is not one
    _sceneTime = ctx.assets().GetMutable<SceneTime>(timeId);
  }
  ctx.ComponentRef(j, "SunLight", SunLight, false);
  stabilizedSecondsNeeded = ctx.Optional<float>(j, "stabilizedSecondsNeeded", stabilizedSecondsNeeded);
  tolerateDrift = ctx.Optional<float>(j, "tolerateDrift", tolerateDrift);
}

void RealHeadingController::Remap(platform::Remapper& map) {
  map(SunLight);
}

void RealHeadingController::Awake() {
  if (compass_) {
    compass_->SetEnabled(true);
    compass_->SetCompensateSensors(true);
  }
  // The steadiness test reads the user acceleration, which a disabled gyroscope does not give.
  if (gyroscope_) gyroscope_->SetEnabled(true);
  if (_sceneTime && deviceClock_) _sceneTime->sceneTime = DateTime::Now(*deviceClock_);
  measuringCompass.clear();
}

std::optional<float> RealHeadingController::CameraToCompassAverage(std::vector<float>& values) const {
  return parvel::CameraToCompassAverage(values);
}

float RealHeadingController::CompareAngles(float newOffset) {
  return parvel::CompareAngles(newOffset, previousNorthOffset);
}

void RealHeadingController::UpdateHeading(float myOffset) {
  // The applied offset becomes the reference for the next drift test. The light gets the opposite
  // direction: an offset of 200 gives 380, which wraps to 20.
  previousNorthOffset = myOffset;
  platform::LogFormat("update heading: {}", myOffset);
  if (SunLight) SunLight->northDirection = std::fmod(myOffset + 180.f, 360.f);
}

bool RealHeadingController::IsSteady(const platform::Vec3& t, const platform::Vec3& a) {
  return t.x > 5.f && t.x < 120.f && (t.z > 358.f || t.z < 2.f) && a.x < 0.5f && a.y < 0.5f && a.z < 0.5f;
}

void RealHeadingController::Update() {
  if (_arSessionCamera && _arSessionCamera->node() && compass_) {
    _camTilt = _arSessionCamera->node()->eulerAngles();
    const platform::Vec3 acc = gyroscope_ ? gyroscope_->userAcceleration() : platform::Vec3(0.f);
    const bool steady = IsSteady(_camTilt, acc);
    if (!steady) {
      timerForActivision = 0.f;
      measuringCompass.clear();
    } else {
      hasInitialized = true;
      const float heading = compass_->trueHeading();
      // The comparison is with the last logged value, not the last frame, so a slow creep is
      // logged once it adds up to a degree.
      if (!loggedHeading_ || std::fabs(*loggedHeading_ - heading) >= 1.f) {
        platform::LogFormat("Compass true heading: {}", heading);
        loggedHeading_ = heading;
      }
      if (timerForActivision > stabilizedSecondsNeeded) {
        if (const auto newOffset = CameraToCompassAverage(measuringCompass)) {
          // This has to run before UpdateHeading, which overwrites the stored offset that the
          // drift is measured from.
          const float drift = CompareAngles(*newOffset);
          if (!loggedDrift_ || std::fabs(*loggedDrift_ - drift) >= 1.f) {
            platform::LogFormat("myCurrentDrift {}", drift);
            loggedDrift_ = drift;
          }
          if (drift > tolerateDrift) UpdateHeading(*newOffset);
        }
        // The window ends whether or not an average came out. The averaging shifts and sorts the
        // list, so its contents cannot serve the next window.
        timerForActivision = 0.f;
        measuringCompass.clear();
      } else {
        timerForActivision += world() ? world()->clock().unscaledDeltaTime : 0.f;
        // With the default of 2 seconds, samples are kept once the timer has passed 1 second,
        // which leaves the compass time to settle after the phone comes to rest.
        if (timerForActivision / stabilizedSecondsNeeded > 0.5f)
          measuringCompass.push_back(_camTilt.y - heading);
      }
    }
  }
  if (SunLight && _sceneTime) {
    const DateTime& t = _sceneTime->sceneTime;
    SunLight->dayOfYear = t.dayOfYear();
    SunLight->leapYear = t.isLeapYear();
    SunLight->SetTime(t.hour, t.minute, t.second);
  }
}

}  // namespace parvel
