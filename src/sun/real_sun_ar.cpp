/*
 * Places a directional light as the sun for a position, date and clock, and keeps it aligned with
 * north. Start launches tasks that fetch the position, compute the season angle and request the
 * cloudiness; gotGPSlock holds back both Update and the weather request until the position is
 * stored. Update then measures a first north offset in a steady window, after which it re-places
 * the light at short intervals and repeats the measurement to detect drift. PositionSun is where
 * the angles meet: the parent node carries latitude, season and north, the light's own node
 * carries longitude and time of day.
 */
#include "sun/real_sun_ar.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/device/compass.h"
#include "platform/device/device_clock.h"
#include "platform/device/gyroscope.h"
#include "platform/device/location_service.h"
#include "platform/device/permissions.h"
#include "platform/device/vibration.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/storage/deployment_settings.h"
#include "sun/date_time.h"
#include "sun/heading_math.h"
#include "sun/scene_time.h"
#include "sun/weather_answer.h"

namespace parvel {

using platform::Vec3;
using platform::Vec4;

namespace {
// The moment of the December solstice the season sine is measured from.
const DateTime kSeasonReference{2018, 12, 21, 22, 23, 0};

// A host name with an optional scheme and port, and nothing that would change the address.
bool IsPlainHost(const std::string& host) {
  // The view is only shortened from the front while the scheme is removed; the caller's string
  // stays as it is.
  std::string_view h = host;
  if (const auto p = h.find("://"); p != std::string_view::npos) {
    const auto scheme = h.substr(0, p);
    if (scheme != "https" && scheme != "http") return false;
    h.remove_prefix(p + 3);
  }
  if (h.empty()) return false;
  // A slash, question mark, at sign or space is refused, since it could turn the rest of the
  // setting into a path, query or user part. Brackets and colons let an IPv6 host and a port
  // through. The cast is needed because isalnum is undefined for negative char values.
  for (char c : h)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' ||
          c == ']'))
      return false;
  return true;
}
}  // namespace

RealSunAR* RealSunAR::singleDesign(const platform::World& world) {
  RealSunAR* first = nullptr;
  for (const auto& group : world.GroupNames()) {
    const platform::Node* root = world.GroupRoot(group);
    if (!root) continue;
    for (RealSunAR* r : root->GetComponentsInChildren<RealSunAR>(true)) {
      // Instances that have not awakened, have marked themselves duplicates or sit on a released
      // node do not count, so a component on its way out cannot be chosen.
      if (!r->awakened() || r->duplicate_ || r->node()->released()) continue;
      if (!first || r->instanceId() < first->instanceId()) first = r;
    }
  }
  return first;
}

void RealSunAR::Inject(platform::Container& c) {
  location_ = c.TryResolve<platform::LocationService>();
  compass_ = c.TryResolve<platform::Compass>();
  gyroscope_ = c.TryResolve<platform::Gyroscope>();
  deviceClock_ = c.TryResolve<platform::DeviceClock>();
  vibration_ = c.TryResolve<platform::Vibration>();
  permissions_ = c.TryResolve<platform::Permissions>();
  camera_ = c.TryResolve<platform::Camera>();
  http_ = c.TryResolve<platform::HttpClient>();
  // Without deployment settings both strings stay empty, and Awake then switches the weather off
  // because there is no key.
  if (auto* settings = c.TryResolve<platform::DeploymentSettings>()) {
    weatherHost_ = settings->GetOr(kWeatherHostSetting, "");
    weatherAPI_ID = settings->GetOr(kWeatherKeySetting, "");
  }
}

void RealSunAR::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  if (const auto id = ctx.Optional<std::string>(j, "_sceneTime", ""); !id.empty())
    _sceneTime = ctx.AssetRef<SceneTime>(j, "_sceneTime");
  stabilizedSecondsNeeded = ctx.Optional<float>(j, "stabilizedSecondsNeeded", stabilizedSecondsNeeded);
  compassDriftTimer = ctx.Optional<float>(j, "compassDriftTimer", compassDriftTimer);
  static const std::pair<const char*, compassQuality> kReadouts[] = {{"Simple", compassQuality::Simple},
                                                                     {"Superb", compassQuality::Superb}};
  compassReadout = ctx.OptionalChoice(j, "compassReadout", compassReadout, kReadouts);
  tolerateDrift = ctx.Optional<float>(j, "tolerateDrift", tolerateDrift);
  optimizeSun = ctx.Optional<bool>(j, "optimizeSun", optimizeSun);
  lockGPSWait = ctx.Optional<int32_t>(j, "lockGPSWait", lockGPSWait);
  keepGPSServiceAlive = ctx.Optional<bool>(j, "keepGPSServiceAlive", keepGPSServiceAlive);
  vibrateOnExecute = ctx.Optional<bool>(j, "vibrateOnExecute", vibrateOnExecute);
  ctx.ComponentRef(j, "cloudinessText", cloudinessText, false);
  intensityInterpolation = ctx.Optional<bool>(j, "intensityInterpolation", intensityInterpolation);
  colorInterpolation = ctx.Optional<bool>(j, "colorInterpolation", colorInterpolation);
  anglesWhichInterpolate = ctx.Optional<float>(j, "anglesWhichInterpolate", anglesWhichInterpolate);
  perpendicularSunColor = ctx.OptionalColor(j, "perpendicularSunColor", perpendicularSunColor);
  grazedSunColor = ctx.OptionalColor(j, "grazedSunColor", grazedSunColor);
  ctx.NodeRef(j, "locationCanvas", locationCanvas, false);
  locationCanvasDuration = ctx.Optional<int32_t>(j, "locationCanvasDuration", locationCanvasDuration);
  static const std::pair<const char*, enumWeatherAPI> kWeathers[] = {
      {"none", enumWeatherAPI::none}, {"OpenWeatherMap", enumWeatherAPI::OpenWeatherMap}};
  myWeather = ctx.OptionalChoice(j, "myWeather", myWeather, kWeathers);
  // A key in scene data stops the load with an error instead of being ignored, so it cannot stay
  // there unnoticed.
  if (j.contains("weatherAPI_ID"))
    ctx.Fail("weatherAPI_ID", "the weather key is a deployment setting (" + std::string(kWeatherKeySetting) +
                                  "), not scene data");
  shadowMIN = ctx.Optional<float>(j, "shadowMIN", shadowMIN);
  shadowMAX = ctx.Optional<float>(j, "shadowMAX", shadowMAX);
}

void RealSunAR::Remap(platform::Remapper& map) {
  map(cloudinessText);
  map(locationCanvas);
}

float RealSunAR::Unscaled() const {
  return world() ? world()->clock().unscaledDeltaTime : 0.f;
}

void RealSunAR::Awake() {
  if (world()) {
    RealSunAR* live = singleDesign(*world());
    if (live && live != this) {
      // The flag is set before the release so that singleDesign skips this instance and Start
      // launches no tasks for it. Returning here also leaves the sensors and the light untouched.
      duplicate_ = true;
      world()->Release(node());
      return;
    }
  }
  if (permissions_ && !permissions_->HasUserAuthorizedPermission(platform::permission::kCoarseLocation) &&
      !permissions_->HasUserAuthorizedPermission(platform::permission::kFineLocation))
    permissions_->RequestUserPermission(platform::permission::kCoarseLocation);
  mainCamera = camera_ ? camera_->node() : nullptr;
  if (gyroscope_) gyroscope_->SetEnabled(true);
  if (weatherAPI_ID.empty()) myWeather = enumWeatherAPI::none;
  sun = GetComponent<platform::Light>();
  if (sun) {
    if (colorInterpolation) sun->color = perpendicularSunColor;
    if (optimizeSun) {
      sun->type = platform::LightType::Directional;
      sun->shadows = platform::LightShadows::Soft;
      sun->shadowResolution = platform::LightShadowResolution::VeryHigh;
    }
  } else {
    platform::LogLine("RealSunAR: no light on node " + node()->name());
  }
  // Taken before StartUp puts a new parent above the node; Reseter returns to these angles.
  originalRotation = node()->eulerAngles();
  if (location_) location_->Start(500.f, 10.f);
  if (compass_) {
    compass_->SetEnabled(true);
    compass_->SetCompensateSensors(true);
  }
  measuringCompass.clear();
}

void RealSunAR::Start() {
  if (duplicate_) return;
  StartTask(StartUp());
}

platform::Task RealSunAR::StartUp() {
  platform::Node* parent = node()->parent();
  if (parent) {
    auto made = std::make_unique<platform::Node>("RealSunParent");
    RealSunParent = parent->AddChild(std::move(made));
    // A new node stands at the world origin; it keeps that placement under the parent.
    RealSunParent->SetPosition(Vec3(0.f));
    RealSunParent->SetRotation(platform::math::Identity());
    // The node moves under the new parent with its world placement kept. From here on PositionSun
    // can tilt the parent and turn the node separately.
    node()->SetParent(RealSunParent, true);
  } else {
    platform::LogLine("RealSunAR: the sun node has no parent to hang RealSunParent under");
  }
  // The order of launch is not a hand-over of results: GetRequest waits for gotGPSlock by itself,
  // and Update does nothing before that flag is set.
  StartTask(GetGPS());
  StartTask(PositionSeasonSun());
  StartTask(GetRequest());
  // A co_await is what makes this body a coroutine; without one it would need to return a Task
  // explicitly.
  co_await platform::NextFrame();
}

platform::Task RealSunAR::GetGPS() {
  if (!location_) {
    platform::LogLine("RealSunAR: no location service");
    co_return;
  }
  if (!location_->isEnabledByUser()) {
    if (locationCanvas) {
      locationCanvas->SetActive(true);
      Invoke("KillCanvas", locationCanvasDuration, [this] { KillCanvas(); });
    }
    co_return;
  }
  // The field itself is the countdown, one per second waited, so the default of 20 allows about 20
  // seconds and the configured value is used up by the wait.
  while (location_->status() == platform::LocationServiceStatus::Initializing && lockGPSWait > 0) {
    co_await platform::WaitSeconds(1.0);
    --lockGPSWait;
  }
  // Only a running service has a fix; a stopped one would read as (0, 0).
  if (lockGPSWait <= 0 || location_->status() != platform::LocationServiceStatus::Running) {
    if (!keepGPSServiceAlive) location_->Stop();
    co_return;
  }
  const platform::LocationInfo fix = location_->lastData();
  GPSLatitude = static_cast<float>(fix.latitude);
  GPSLongtitude = static_cast<float>(fix.longitude);
  // Waits at least one frame, then until the camera reports angles other than exactly zero, which
  // is taken as the sign that a real pose has arrived. A measurement against the untouched pose
  // would give a false north offset.
  do {
    co_await platform::EndOfFrame();
  } while (!mainCamera || mainCamera->eulerAngles() == Vec3(0.f));
  // Set only after latitude and longitude are stored, because Update and GetRequest read them as
  // soon as they see the flag.
  gotGPSlock = true;
  if (!keepGPSServiceAlive) location_->Stop();
}

// The shared scene time wins over the device clock; with neither, a default DateTime is used.
DateTime RealSunAR::CurrentSceneTime() const {
  if (_sceneTime) return _sceneTime->sceneTime;
  return deviceClock_ ? DateTime::Now(*deviceClock_) : DateTime{};
}

// The divisor is half a year in seconds, about 182.6 days, and maps to half a sine wave. At the
// reference moment the sine is -1 and the result -23.43679 degrees; a quarter of a year later it
// is 0, and after half a year +23.43679. The int32_t count of seconds covers about 68 years on
// either side of the reference.
float RealSunAR::SeasonDeclination(const DateTime& t) {
  const int32_t total = static_cast<int32_t>(t - kSeasonReference);
  return static_cast<float>(
      std::sin(static_cast<double>(total) / 15778437.5 * 3.141592653589793 - 1.5707963267948966) * 23.43679);
}

// One day is one full turn: 06:00 is 21600 of 86400 seconds, so 90 + 180 = 270. Results from noon
// on reach 360 and more and are not wrapped, which makes no difference to a rotation.
float RealSunAR::TimeOfDayAngle(const DateTime& t) {
  return static_cast<float>(static_cast<double>(t.hour * 3600 + t.minute * 60 + t.second) / 86400.0 * 360.0 +
                            180.0);
}

bool RealSunAR::IsSteady(const Vec3& t, const Vec3& a) {
  return t.x > 10.f && t.x < 90.f && (t.z > 350.f || t.z < 10.f) && a.x < 0.15f && a.y < 0.15f && a.z < 0.15f;
}

// Runs once from StartUp, so the season angle stays fixed afterwards, while TimedPositionSun
// refreshes the time of day.
platform::Task RealSunAR::PositionSeasonSun() {
  const DateTime t = CurrentSceneTime();
  positionSeasonSun = SeasonDeclination(t);
  positionTimeSun = TimeOfDayAngle(t);
  co_return;
}

void RealSunAR::TimedPositionSun() {
  const DateTime t = CurrentSceneTime();
  // The same formula as TimeOfDayAngle. The result is kept in positionTimeSun, which PositionSun
  // reads, so a refresh has to come before the placement.
  positionTimeSun = static_cast<float>(
      static_cast<double>(t.hour * 3600 + t.minute * 60 + t.second) / 86400.0 * 360.0 + 180.0);
  node()->SetLocalEulerAngles(Vec3(0.f, GPSLongtitude + positionTimeSun, 0.f));
}

void RealSunAR::PositionSun(float myOffset) {
  if (!gotGPSlock || !compass_ || !compass_->enabled()) return;
  // The offset is remembered here for every placement, so drift is measured against what the light
  // really shows.
  previousNorthOffset = myOffset;
  hasInitialized = true;
  node()->SetRotation(platform::math::Identity());
  if (RealSunParent)
    RealSunParent->SetEulerAngles(Vec3(90.f - GPSLatitude + positionSeasonSun, myOffset, 0.f));
  node()->SetLocalEulerAngles(Vec3(0.f, GPSLongtitude + positionTimeSun, 0.f));
  if (sun && (colorInterpolation || intensityInterpolation)) {
    // Read after both rotations are set, since it is the resulting world pitch. With a limit of
    // 15, a pitch of 7.5 gives t = 0.5: half intensity and a colour midway between grazed and
    // perpendicular. A pitch above 90 is treated as a sun below the horizon, with intensity 0 and
    // the grazed colour.
    const float e = node()->eulerAngles().x;
    const float t = platform::math::InverseLerp(0.f, anglesWhichInterpolate, e);
    if (intensityInterpolation) sun->intensity = e > 90.f ? 0.f : t;
    if (colorInterpolation)
      sun->color = e > 90.f ? grazedSunColor : grazedSunColor + (perpendicularSunColor - grazedSunColor) * t;
  }
  if (vibrateOnExecute) Invoke("Vibrate", 0.1, [this] { Vibrate(); });
}

void RealSunAR::Reseter() {
  // Makes Update start over with a first measurement. The parent is straightened before the node's
  // world angles are restored, because turning the parent afterwards would turn the node with it.
  hasInitialized = false;
  if (RealSunParent) RealSunParent->SetRotation(platform::math::Identity());
  node()->SetEulerAngles(originalRotation);
}

// The stored offset is passed by reference and normalised: a stored -10 becomes 350, and against a
// new offset of 5 the result is 15.
float RealSunAR::CompareAngles(float newOffset) {
  return parvel::CompareAngles(newOffset, previousNorthOffset);
}

std::optional<float> RealSunAR::CameraToCompassAverage(std::vector<float>& values) const {
  return parvel::CameraToCompassAverage(values);
}

void RealSunAR::Vibrate() {
  if (vibration_) vibration_->Vibrate();
}

void RealSunAR::KillCanvas() {
  if (locationCanvas) locationCanvas->SetActive(false);
}

// While colour or intensity interpolation is on, the next PositionSun overwrites the matching
// value set through these overloads.
void RealSunAR::SetColor(const Vec4& newColor, float intensity) {
  if (!sun) return;
  sun->color = newColor;
  sun->intensity = intensity;
}
void RealSunAR::SetColor(const Vec4& newColor) {
  if (sun) sun->color = newColor;
}
void RealSunAR::SetColor(float intensity) {
  if (sun) sun->intensity = intensity;
}

void RealSunAR::Update() {
  if (killSwitch || !gotGPSlock) {
    // Both timers restart, so time spent switched off or without a position does not count towards
    // a window or the drift interval.
    timerForActivision = 0.f;
    timerForCompassDriftDetection = 0.f;
    return;
  }
  if (!mainCamera || !compass_) return;
  camTilt = mainCamera->eulerAngles();
  const Vec3 acc = gyroscope_ ? gyroscope_->userAcceleration() : Vec3(0.f);
  const bool steady = IsSteady(camTilt, acc);
  const float dt = Unscaled();
  // The measurement of a complete window (the list is consumed by it).
  auto measurement = [this]() -> std::optional<float> {
    // Superb averages the gathered samples and may yield nothing; Simple takes the single reading
    // of this frame and always yields a value.
    if (compassReadout == compassQuality::Superb) return CameraToCompassAverage(measuringCompass);
    return camTilt.y - compass_->trueHeading();
  };
  auto sampling = [this, dt] {
    timerForActivision += dt;
    // With the default window of 1 second, samples are kept after the first half second. At 30
    // frames per second that gives about 15, above the five the average needs.
    if (timerForActivision / stabilizedSecondsNeeded > 0.5f && compassReadout == compassQuality::Superb)
      measuringCompass.push_back(camTilt.y - compass_->trueHeading());
  };
  auto endWindow = [this] {
    timerForActivision = 0.f;
    measuringCompass.clear();
  };

  if (!hasInitialized) {
    if (!steady) {
      endWindow();
    } else if (timerForActivision <= stabilizedSecondsNeeded) {
      sampling();
    } else {
      // A window with too few samples has no result: it starts again.
      if (const auto offset = measurement()) {
        PositionSun(*offset);
        hasInitialized = true;
        timerForCompassDriftDetection = 0.f;
        timerForOrbitRecalc = 0.f;
      }
      endWindow();
    }
    return;
  }

  // The drift timer keeps running past its limit while the phone is unsteady, so a due check stays
  // pending until a steady window completes. Then the timer is reset, with or without a result.
  if (timerForCompassDriftDetection > compassDriftTimer) {
    if (!steady) {
      endWindow();
    } else if (timerForActivision <= stabilizedSecondsNeeded) {
      sampling();
    } else {
      if (const auto offset = measurement()) {
        // Compare first, place second: PositionSun replaces the stored offset, and the drift would
        // then come out as 0.
        const float drift = CompareAngles(*offset);
        if (drift > tolerateDrift) {
          PositionSun(*offset);
          timerForOrbitRecalc = 0.f;
        }
      }
      endWindow();
      timerForCompassDriftDetection = 0.f;
    }
  }
  timerForCompassDriftDetection += dt;
  // The elapsed time is added at the end of the frame, also after a reset. At 60 frames per second
  // the timer reads about 0.017 and 0.033 in turn, so the light is re-placed every second frame.
  if (timerForOrbitRecalc > 0.03f) {
    // With the trimmed average the re-placement holds the last applied offset: between drift
    // windows there are too few samples for an average, and within one a partial average would
    // move the sun past the drift test.
    std::optional<float> offset;
    if (compassReadout == compassQuality::Simple) offset = camTilt.y - compass_->trueHeading();
    TimedPositionSun();
    PositionSun(offset.value_or(previousNorthOffset));
    timerForOrbitRecalc = 0.f;
  }
  timerForOrbitRecalc += dt;
}

std::string RealSunAR::WeatherUrl(float latitude, float longitude, bool maskKey) const {
  const std::string base =
      weatherHost_.find("://") == std::string::npos ? "https://" + weatherHost_ : weatherHost_;
  // Seven significant digits match the precision of a float, so 52.520008 is sent as 52.52001. The
  // key is escaped because it may contain characters with a meaning in a query.
  return base + "/data/2.5/weather?lat=" + fmt::format("{:.7g}", latitude) +
         "&lon=" + fmt::format("{:.7g}", longitude) +
         "&mode=xml&APPID=" + (maskKey ? std::string("***") : platform::EscapeUrl(weatherAPI_ID));
}

std::string RealSunAR::MaskKey(std::string text) const {
  for (const std::string& key : {weatherAPI_ID, platform::EscapeUrl(weatherAPI_ID)}) {
    // An empty key would match at every position and the replacing would never end. Both the raw
    // and the escaped form are searched, since an error text may quote the request address.
    if (key.empty()) continue;
    for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + 3))
      text.replace(p, key.size(), "***");
  }
  return text;
}

platform::Task RealSunAR::GetRequest() {
  if (myWeather == enumWeatherAPI::none) co_return;
  while (!gotGPSlock) co_await platform::EndOfFrame();
  if (!http_) {
    platform::LogLine("Weather: no web client");
    co_return;
  }
  if (!IsPlainHost(weatherHost_)) {
    platform::LogLine("Weather: the setting " + std::string(kWeatherHostSetting) + " is not a host name");
    co_return;
  }
  platform::LogLine("Weather request: " + WeatherUrl(GPSLatitude, GPSLongtitude, true));
  // Holding the shared pointer in the coroutine keeps the request alive across the wait, so its
  // error and text can be read afterwards.
  const std::shared_ptr<platform::WebRequest> request =
      http_->Get(WeatherUrl(GPSLatitude, GPSLongtitude, false));
  co_await platform::WaitFor(*request);
  if (request->isNetworkError() || request->isHttpError()) {
    platform::LogLine("Weather request failed: " +
                      MaskKey(request->error().empty() ? "HTTP " + std::to_string(request->responseCode())
                                                       : request->error()));
    co_return;
  }
  std::string why;
  const auto cloudiness = ReadCloudiness(request->text(), &why);
  if (!cloudiness) {
    platform::LogLine("Weather: " + why);
    co_return;
  }
  if (*cloudiness >= 0 && *cloudiness <= 100 && sun) {
    const float t = static_cast<float>(*cloudiness) / 100.f;
    // Cloudiness 0 gives shadowMAX and 100 gives shadowMIN. With the defaults, 40 gives 0.7 - 0.6
    // * 0.4 = 0.46. A value outside 0 to 100 leaves the shadows alone but is still logged and
    // shown.
    sun->shadowStrength = shadowMAX + (shadowMIN - shadowMAX) * t;
  }
  platform::LogLine("Weather: cloudiness " + std::to_string(*cloudiness));
  if (cloudinessText) cloudinessText->text = "Cloudiness = " + std::to_string(*cloudiness) + "%";
}

}  // namespace parvel
