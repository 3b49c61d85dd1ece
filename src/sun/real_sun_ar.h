#pragma once
// The real sun: one directional light turned about a tilted axis the way the sun turns about the
// sky's pole, for the device's satellite position, the season and the clock of the scene time,
// aligned with true north by comparing the AR camera's yaw with the compass, re-aligned when the
// two drift apart, with the shadow strength softened by the current cloudiness.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace platform {
class Camera;
class Compass;
class DeploymentSettings;
class DeviceClock;
class Gyroscope;
class HttpClient;
class Light;
class LocationService;
class Node;
class Permissions;
class TextMesh;
class Vibration;
class World;
}  // namespace platform

namespace parvel {

class SceneTime;
struct DateTime;

class RealSunAR : public platform::ComponentOf<RealSunAR> {
 public:
  enum class compassQuality : int32_t { Simple = 0, Superb = 1 };
  enum class enumWeatherAPI : int32_t { none = 0, OpenWeatherMap = 1 };

  // Deployment settings of the weather service.
  static constexpr const char* kWeatherHostSetting = "Weather.host";
  static constexpr const char* kWeatherKeySetting = "Weather.weatherAPI_ID";

  // The single live instance of the scene (the first one created), or nullptr.
  static RealSunAR* singleDesign(const platform::World& world);

  const SceneTime* _sceneTime = nullptr;
  float stabilizedSecondsNeeded = 1.f;
  float compassDriftTimer = 10.f;
  compassQuality compassReadout = compassQuality::Superb;
  float tolerateDrift = 15.f;
  bool optimizeSun = true;
  int32_t lockGPSWait = 20;
  bool keepGPSServiceAlive = false;
  bool vibrateOnExecute = false;
  platform::TextMesh* cloudinessText = nullptr;
  bool intensityInterpolation = true;
  bool colorInterpolation = true;
  float anglesWhichInterpolate = 15.f;
  platform::Vec4 perpendicularSunColor{1.f, 1.f, 1.f, 1.f};
  platform::Vec4 grazedSunColor{0.64f, 0.f, 1.f, 1.f};
  platform::Node* locationCanvas = nullptr;
  int32_t locationCanvasDuration = 5;
  enumWeatherAPI myWeather = enumWeatherAPI::none;
  std::string weatherAPI_ID;  // from the deployment settings, never from scene data
  float shadowMIN = 0.1f;
  float shadowMAX = 0.7f;
  bool killSwitch = false;
  bool hasInitialized = false;

  // Run-time state.
  platform::Node* RealSunParent = nullptr;
  platform::Node* mainCamera = nullptr;
  platform::Light* sun = nullptr;
  bool gotGPSlock = false;
  platform::Vec3 originalRotation{0.f};
  platform::Vec3 camTilt{0.f};
  float timerForActivision = 0.f;
  float timerForCompassDriftDetection = 0.f;
  float timerForOrbitRecalc = 0.f;
  float GPSLatitude = 0.f;
  float GPSLongtitude = 0.f;
  float positionSeasonSun = 0.f;
  float positionTimeSun = 0.f;
  std::vector<float> measuringCompass;
  float previousNorthOffset = 0.f;

  void PositionSun(float myOffset);
  void TimedPositionSun();
  void Reseter();
  float CompareAngles(float newOffset);
  std::optional<float> CameraToCompassAverage(std::vector<float>& values) const;
  void Vibrate();
  void KillCanvas();
  void SetColor(const platform::Vec4& newColor, float intensity);
  void SetColor(const platform::Vec4& newColor);
  void SetColor(float intensity);

  // Step-wise tasks started at start.
  platform::Task GetGPS();
  platform::Task PositionSeasonSun();
  platform::Task GetRequest();

  // Looking down between 10 and 90 degrees, roll within 10 degrees of level, no component of the
  // user acceleration at 0.15 or above (bounds excluded).
  static bool IsSteady(const platform::Vec3& camTilt, const platform::Vec3& userAcceleration);
  // The declination in degrees on a sine through the December solstice of 2018.
  static float SeasonDeclination(const DateTime& sceneTime);
  // 180 at midnight, 360 at noon of the clock.
  static float TimeOfDayAngle(const DateTime& sceneTime);

  // The request address for a position; with maskKey the key is replaced (for the log).
  std::string WeatherUrl(float latitude, float longitude, bool maskKey) const;

  void Inject(platform::Container& c) override;
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  platform::Task StartUp();
  DateTime CurrentSceneTime() const;
  std::string MaskKey(std::string text) const;
  float Unscaled() const;

  platform::LocationService* location_ = nullptr;
  platform::Compass* compass_ = nullptr;
  platform::Gyroscope* gyroscope_ = nullptr;
  platform::DeviceClock* deviceClock_ = nullptr;
  platform::Vibration* vibration_ = nullptr;
  platform::Permissions* permissions_ = nullptr;
  platform::Camera* camera_ = nullptr;
  platform::HttpClient* http_ = nullptr;
  std::string weatherHost_;
  bool duplicate_ = false;
};

}  // namespace parvel
