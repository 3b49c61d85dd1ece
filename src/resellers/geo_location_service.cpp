/*
 * Waits for the app to enter one chosen state, then asks the device for its position in a task
 * that polls once a second. Inject must run before Start, which subscribes to the app controller's
 * state changes. The first position found is stored and announced through didUpdateLocation, and
 * distances are measured from it.
 */
#include "resellers/geo_location_service.h"

#include <fmt/format.h>

#include "platform/content/field_loader.h"
#include "platform/device/location_service.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "resellers/calc_distance.h"
#include "state/app_controller.h"
#include "state/app_state.h"

namespace parvel {

namespace {

const char* StatusName(platform::LocationServiceStatus s) {
  switch (s) {
    case platform::LocationServiceStatus::Stopped:
      return "Stopped";
    case platform::LocationServiceStatus::Initializing:
      return "Initializing";
    case platform::LocationServiceStatus::Running:
      return "Running";
    case platform::LocationServiceStatus::Failed:
      return "Failed";
  }
  return "Unknown";
}

std::string Describe(const platform::LocationInfo& l) {
  // Narrowed to float, so the log shows coordinates with the precision the distance calculation
  // uses.
  return fmt::format("{} {} {} {} {}", static_cast<float>(l.latitude), static_cast<float>(l.longitude),
                     static_cast<float>(l.altitude), static_cast<float>(l.horizontalAccuracy), l.timestamp);
}

}  // namespace

void GeoLocationService::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
}

void GeoLocationService::Inject(platform::Container& c) {
  c.Resolve(_appController);
  c.Resolve(location_);
}

void GeoLocationService::Start() {
  subscriptions_ += _appController->didChangeState.Subscribe(this, &GeoLocationService::DidChangeState);
}

void GeoLocationService::OnDestroy() {
  // Ends the subscription, so that a later state change does not call a destroyed object.
  subscriptions_.Clear();
}

void GeoLocationService::DidChangeState(const AppState* appState) {
  // States are compared by address, so _activateInState must be the same object the controller
  // reports.
  if (!appState || appState != _activateInState) return;
  platform::LogLine("DidChangeState" + appState->stateName());
  StartTask(LookUpLocation());
}

double GeoLocationService::CalcDistanceFromHere(float latitude, float longitude) const {
  // Before the first fix this measures from latitude 0, longitude 0, so callers check
  // hasHereLocation first.
  return CalcDistance(_latitude, _longitude, latitude, longitude);
}

platform::Task GeoLocationService::LookUpLocation() {
  using Status = platform::LocationServiceStatus;
  location_->Start(500.f, 10.f);
  // This platform has no runtime permission dialog: a user who has not enabled location simply
  // leaves the service stopped, and the search times out.
  int maxWait = 20;
  platform::LogLine(std::string("Status:") + StatusName(location_->status()));
  while (location_->status() == Status::Initializing ||
         (location_->status() == Status::Stopped && maxWait > 0)) {
    platform::LogLine(std::string("Status") + StatusName(location_->status()));
    co_await platform::WaitSeconds(1.0);
    // Each round costs one second and one try. A service that stays Stopped leaves the loop after
    // 20 rounds with maxWait at 0 and takes the time-out exit; one that is already Running skips
    // the loop with all 20 left.
    --maxWait;
  }
  if (maxWait < 1) {
    platform::LogLine("Timed out");
    co_return;
  }
  if (location_->status() == Status::Failed) {
    platform::LogLine("Unable to determine device location");
    co_return;
  }
  const platform::LocationInfo fix = location_->lastData();
  platform::LogLine("Status location data: " + Describe(fix));
  // Only the first fix is kept; a later lookup neither moves the position nor raises the event
  // again.
  if (!_hasLocation) {
    _latitude = static_cast<float>(fix.latitude);
    _longitude = static_cast<float>(fix.longitude);
    // Set before the event is raised, so that a listener asking for a distance already finds the
    // position in place.
    _hasLocation = true;
    platform::LogLine("Location: " + Describe(fix));
    didUpdateLocation.Raise();
  }
  location_->Stop();
}

}  // namespace parvel
