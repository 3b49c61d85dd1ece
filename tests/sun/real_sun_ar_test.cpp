/*
 * Plays RealSunAR against simulated devices and, for the weather, a loopback server. The sun waits
 * for a location and for the camera to leave its zero rotation, then measures the offset between
 * camera yaw and compass heading while the phone is steady. The first window places the light
 * below RealSunParent, whose yaw is that offset; later checks replace it when it has drifted too
 * far. The weather request runs beside the frames and affects only the shadow strength and the
 * label.
 */
#include "sun/real_sun_ar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/render/light.h"
#include "platform/render/renderers.h"
#include "platform/storage/deployment_settings.h"
#include "sun/real_sun_ar_switcher.h"
#include "sun/scene_time.h"
#include "sun/sun_test_support.h"
#include "support/loopback_http_server.h"

namespace {

using parvel::DateTime;
using parvel::RealSunAR;
using platform::LocationInfo;
using platform::SimulatedLocationService;
using platform::Vec3;
using namespace std::chrono_literals;

// Steady here means a pitch between 10 and 90, a roll of less than 10 to either side of zero, and
// each acceleration component below 0.15. The comparison is signed, so -1 on all axes still
// passes.
TEST(RealSunRules, SteadinessBoundsAreExcluded) {
  struct Case {
    Vec3 tilt, acc;
    bool steady;
  } cases[] = {
      {{45, 0, 0}, {0, 0, 0}, true},
      {{10, 0, 0}, {0, 0, 0}, false},
      {{10.1f, 0, 0}, {0, 0, 0}, true},
      {{90, 0, 0}, {0, 0, 0}, false},
      {{89.9f, 0, 0}, {0, 0, 0}, true},
      {{45, 0, 350}, {0, 0, 0}, false},
      {{45, 0, 350.1f}, {0, 0, 0}, true},
      {{45, 0, 10}, {0, 0, 0}, false},
      {{45, 0, 9.9f}, {0, 0, 0}, true},
      {{45, 0, 0}, {0.15f, 0, 0}, false},
      {{45, 0, 0}, {0, 0.15f, 0}, false},
      {{45, 0, 0}, {0, 0, 0.15f}, false},
      {{45, 0, 0}, {0.14f, 0.14f, 0.14f}, true},
      {{45, 0, 0}, {-1, -1, -1}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealSunAR::IsSteady(c.tilt, c.acc), c.steady) << c.tilt.x << " " << c.tilt.z << " " << c.acc.x;
}

// The declination is lowest at the reference, the December solstice, and reaches the opposite
// extreme half a year later.
TEST(RealSunRules, SeasonAndTimeOfDay) {
  const DateTime reference{2018, 12, 21, 22, 23, 0};
  EXPECT_FLOAT_EQ(RealSunAR::SeasonDeclination(reference), -23.43679f);
  for (int64_t half : {15778437, 15778438})
    EXPECT_NEAR(RealSunAR::SeasonDeclination(reference.AddSeconds(half)), 23.43679f, 1e-6f) << half;
  // Dates before the reference work as well. 365 days are not quite a full period, hence the wider
  // tolerance.
  EXPECT_NEAR(RealSunAR::SeasonDeclination(reference.AddDays(-365)), -23.43679f, 0.01f);  // a year before
  // Midnight gives 180 and each hour adds 15 degrees, so 18 h gives 180 + 270 = 450. The angle is
  // not wrapped at 360.
  EXPECT_FLOAT_EQ(RealSunAR::TimeOfDayAngle({2024, 5, 5, 0, 0, 0}), 180.f);
  EXPECT_FLOAT_EQ(RealSunAR::TimeOfDayAngle({2024, 5, 5, 12, 0, 0}), 360.f);
  EXPECT_FLOAT_EQ(RealSunAR::TimeOfDayAngle({2024, 5, 5, 18, 0, 0}), 450.f);
}

// Holds one scene with a camera, settings and a fixed scene time; the sun itself is added by each
// test, after the devices have been arranged.
class RealSunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cameraNode_ = scene_.AddCamera();
    // Any rotation but the identity counts as tracking, so the tests start with a phone that is
    // already tracked.
    cameraNode_->SetEulerAngles(Vec3(30.f, 40.f, 0.f));
    platform::Registry::Get().project().BindInstance(&settings_);
    time_.sceneTime = {2024, 6, 21, 12, 0, 0};
    // By default the fix is there at once, so a test that is not about the location need not wait
    // for it.
    Script(SimulatedLocationService::Outcome::Fix, 0.0);
  }
  void Script(SimulatedLocationService::Outcome outcome, double delay) {
    LocationInfo fix;
    fix.latitude = 50.08;
    fix.longitude = 14.42;
    scene_.device.location.Script(outcome, delay, fix);
  }
  // A light node with the real sun under a "Lights" parent; configure runs before it comes alive.
  RealSunAR* AddSun(const std::function<void(RealSunAR&)>& configure = {}) {
    auto lights = std::make_unique<platform::Node>("Lights");
    platform::Node* node = lights->AddChild("RealSun");
    light_ = node->AddComponent<platform::Light>();
    // The strength the weather tests expect to find again whenever an answer is not used.
    light_->shadowStrength = 0.55f;
    auto* sun = node->AddComponent<RealSunAR>();
    sun->_sceneTime = &time_;
    if (configure) configure(*sun);
    // Joining the scene is what brings the sun alive, so its fields have to be filled before this
    // line.
    scene_.root->AddChild(std::move(lights));
    return sun;
  }
  void Hold(float yaw, float heading) {
    cameraNode_->SetEulerAngles(Vec3(30.f, yaw, 0.f));
    scene_.device.compass.SetTrueHeading(heading);
  }
  void Seconds(float s) { scene_.world.RunFrames(static_cast<int>(s * 45.f + 0.5f)); }

  sun_test::SunScene scene_;
  platform::DeploymentSettings settings_;
  parvel::SceneTime time_;
  platform::Node* cameraNode_ = nullptr;
  platform::Light* light_ = nullptr;
};

// The first checks read what is set up as the node comes alive, before any frame; the parent and
// the sun's position are read after one step.
TEST_F(RealSunTest, CreationSetsUpDevicesLightAndParent) {
  RealSunAR* sun = AddSun();
  EXPECT_EQ(scene_.device.permissions.requests(),
            std::vector<std::string>{platform::permission::kCoarseLocation});
  EXPECT_TRUE(scene_.device.gyroscope.enabled());
  EXPECT_TRUE(scene_.device.compass.enabled());
  EXPECT_TRUE(scene_.device.compass.compensateSensors());
  EXPECT_FLOAT_EQ(scene_.device.location.desiredAccuracy(), 500.f);
  EXPECT_FLOAT_EQ(scene_.device.location.updateDistance(), 10.f);
  EXPECT_EQ(sun->myWeather, RealSunAR::enumWeatherAPI::none);  // no key
  EXPECT_EQ(light_->shadowResolution, platform::LightShadowResolution::VeryHigh);
  EXPECT_EQ(light_->shadows, platform::LightShadows::Soft);
  EXPECT_EQ(light_->color, sun->perpendicularSunColor);
  scene_.world.Step();
  ASSERT_NE(sun->RealSunParent, nullptr);
  EXPECT_EQ(sun->RealSunParent->name(), "RealSunParent");
  // The new node is put between the two: Lights, then RealSunParent, then the sun. Turning it
  // turns the light without touching Lights.
  EXPECT_EQ(sun->node()->parent(), sun->RealSunParent);
  EXPECT_EQ(sun->RealSunParent->parent()->name(), "Lights");
  // The 21st of June is close to the solstice, and noon is 180 + 12 * 15 = 360.
  EXPECT_NEAR(sun->positionSeasonSun, 23.4f, 0.05f);
  EXPECT_FLOAT_EQ(sun->positionTimeSun, 360.f);
}

// A fix that comes late is taken once tracking has begun; one that never comes, or fails, leaves
// the sun waiting for good with the service stopped.
TEST_F(RealSunTest, LocationOutcomes) {
  // keepAlive decides only what becomes of the service after a fix: it runs on or is stopped.
  // Without a fix it is stopped in the cases here.
  struct Case {
    SimulatedLocationService::Outcome outcome;
    double delay;
    bool keepAlive;
    bool lock;
    platform::LocationServiceStatus after;
  } cases[] = {
      {SimulatedLocationService::Outcome::Fix, 3.0, false, true, platform::LocationServiceStatus::Stopped},
      {SimulatedLocationService::Outcome::Fix, 3.0, true, true, platform::LocationServiceStatus::Running},
      {SimulatedLocationService::Outcome::Never, 0.0, false, false, platform::LocationServiceStatus::Stopped},
      {SimulatedLocationService::Outcome::Fail, 2.0, false, false, platform::LocationServiceStatus::Stopped},
      {SimulatedLocationService::Outcome::Fix, 30.0, false, false, platform::LocationServiceStatus::Stopped},
  };
  for (const auto& c : cases) {
    // A scene of its own for each case, since a world keeps only one sun and the service's status
    // must start afresh.
    sun_test::SunScene scene;
    scene.AddCamera()->SetEulerAngles(Vec3(30.f, 40.f, 0.f));
    LocationInfo fix;
    fix.latitude = -33.9;
    fix.longitude = 18.4;
    scene.device.location.Script(c.outcome, c.delay, fix);
    auto holder = std::make_unique<platform::Node>("Lights");
    platform::Node* node = holder->AddChild("RealSun");
    node->AddComponent<platform::Light>();
    auto* sun = node->AddComponent<RealSunAR>();
    sun->keepGPSServiceAlive = c.keepAlive;
    scene.root->AddChild(std::move(holder));
    // Two seconds in, the fix due at three has not come, so no case may have a lock yet.
    scene.world.RunFrames(45 * 2);
    EXPECT_FALSE(sun->gotGPSlock);
    // 27 seconds in all. The fix due at 30 is still out, and by now the sun has given up and
    // stopped the service.
    scene.world.RunFrames(45 * 25);
    EXPECT_EQ(sun->gotGPSlock, c.lock) << static_cast<int>(c.outcome) << " " << c.delay;
    EXPECT_EQ(scene.device.location.status(), c.after) << static_cast<int>(c.outcome) << " " << c.delay;
    if (c.lock) {
      EXPECT_FLOAT_EQ(sun->GPSLatitude, -33.9f);
      EXPECT_FLOAT_EQ(sun->GPSLongtitude, 18.4f);
    } else {
      EXPECT_EQ(sun->GPSLatitude, 0.f);
    }
  }
}

// The coordinates are taken over while the camera is still at its zero rotation, but the lock is
// held back. One degree of tilt is enough to release it in the next frame.
TEST_F(RealSunTest, LockWaitsForTracking) {
  cameraNode_->SetRotation(platform::math::Identity());
  RealSunAR* sun = AddSun();
  Seconds(1.f);
  EXPECT_FALSE(sun->gotGPSlock);
  EXPECT_FLOAT_EQ(sun->GPSLatitude, 50.08f);
  cameraNode_->SetEulerAngles(Vec3(1.f, 0.f, 0.f));
  scene_.world.Step();
  EXPECT_TRUE(sun->gotGPSlock);
}

// The notice stays for five seconds: still there after 4.9, gone 0.2 later. Holding the phone
// steady afterwards places no sun, because without a location there is nothing to place it by.
TEST_F(RealSunTest, LocationOffShowsTheNoticeForItsDuration) {
  scene_.device.location.SetEnabledByUser(false);
  platform::Node* notice = scene_.root->AddChild("LocationNotice");
  notice->SetActive(false);
  RealSunAR* sun = AddSun([&](RealSunAR& s) { s.locationCanvas = notice; });
  scene_.world.Step();
  EXPECT_TRUE(notice->activeSelf());
  Seconds(4.9f);
  EXPECT_TRUE(notice->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(notice->activeSelf());
  Hold(50.f, 0.f);
  Seconds(3.f);
  EXPECT_FALSE(sun->gotGPSlock);
  EXPECT_FALSE(sun->hasInitialized);
}

// The light's direction from the two nested rotations, with the horizon fade.
TEST_F(RealSunTest, FirstSteadyWindowPlacesTheSun) {
  RealSunAR* sun = AddSun([](RealSunAR& s) { s.vibrateOnExecute = true; });
  Hold(40.f, 10.f);  // offset 30
  Seconds(0.5f);
  // Half a second is too short for the first window; it is complete by one and a half.
  EXPECT_FALSE(sun->hasInitialized);
  Seconds(1.f);
  ASSERT_TRUE(sun->hasInitialized);
  EXPECT_NEAR(sun->previousNorthOffset, 30.f, 1e-3f);
  Seconds(0.3f);
  EXPECT_GE(scene_.device.vibration.count(), 1);

  // o is the compass offset, a the sun's height at its highest, about 90 - 50.08 + 23.4 = 63.3
  // degrees, and t the longitude plus the time angle, here 374.42. The vertical part, -cos(t) *
  // sin(a), comes to about -0.87: the light shines steeply down.
  const float o = 30.f * platform::math::kDeg2Rad;
  const float a = (90.f - 50.08f + sun->positionSeasonSun) * platform::math::kDeg2Rad;
  const float t = (14.42f + sun->positionTimeSun) * platform::math::kDeg2Rad;
  const Vec3 expected(std::sin(t) * std::cos(o) + std::cos(t) * std::cos(a) * std::sin(o),
                      -std::cos(t) * std::sin(a),
                      -std::sin(t) * std::sin(o) + std::cos(t) * std::cos(a) * std::cos(o));
  EXPECT_NEAR(glm::distance(sun->node()->forward(), expected), 0.f, 1e-4f);
  EXPECT_FLOAT_EQ(light_->intensity, 1.f);  // high sun
  EXPECT_EQ(light_->color, sun->perpendicularSunColor);

  // At 21 h the time angle is 495 and t is 509.42, whose cosine is negative, so the light would
  // shine upwards. It goes dark instead and takes the grazing colour.
  time_.sceneTime = {2024, 6, 21, 21, 0, 0};  // below the horizon: the re-placement fades it out
  Seconds(0.1f);
  EXPECT_EQ(light_->intensity, 0.f);
  EXPECT_EQ(light_->color, sun->grazedSunColor);
}

TEST_F(RealSunTest, DriftChecksApplyOnlyChangesBeyondTolerance) {
  // Three seconds between drift checks; the six seconds run after each change leave room for the
  // pause and a steady window.
  RealSunAR* sun = AddSun([](RealSunAR& s) { s.compassDriftTimer = 3.f; });
  Hold(40.f, 10.f);
  Seconds(1.5f);
  ASSERT_TRUE(sun->hasInitialized);
  Hold(40.f, 0.f);  // offset 40: within 15 of 30
  Seconds(6.f);
  EXPECT_NEAR(sun->previousNorthOffset, 30.f, 1e-3f);
  // Wrapped to 60, the offset is 30 degrees from the 30 in use and beyond the tolerance, so it is
  // applied and turns the parent.
  Hold(40.f, 340.f);  // offset -300, that is 60
  Seconds(6.f);
  EXPECT_NEAR(sun->previousNorthOffset, 60.f, 1e-3f);
  EXPECT_NEAR(sun->RealSunParent->eulerAngles().y, 60.f, 1e-2f);
}

// The simple readout takes the offset straight from a frame, 100 - 30 = 70, and collects no
// samples. The step from 70 to 65 is within the tolerance of the drift check and is followed all
// the same.
TEST_F(RealSunTest, SimpleReadoutUsesEachFramesDifference) {
  RealSunAR* sun = AddSun([](RealSunAR& s) { s.compassReadout = RealSunAR::compassQuality::Simple; });
  Hold(100.f, 30.f);
  Seconds(1.5f);
  ASSERT_TRUE(sun->hasInitialized);
  EXPECT_NEAR(sun->previousNorthOffset, 70.f, 1e-3f);
  EXPECT_TRUE(sun->measuringCompass.empty());
  Hold(100.f, 35.f);
  Seconds(0.1f);  // the 0.03 s re-placement follows the compass at once
  EXPECT_NEAR(sun->previousNorthOffset, 65.f, 1e-3f);
}

// Switching to the lamps must leave the sun off and unplaced, its parent turned back to zero, so
// that nothing of the old offset remains when it is switched on again.
TEST_F(RealSunTest, SwitcherKillsAndRestoresTheSun) {
  RealSunAR* sun = AddSun();
  platform::Node* lamps = scene_.root->AddChild("Lamps");
  lamps->SetActive(false);
  auto switcherNode = std::make_unique<platform::Node>("Switcher");
  auto* sw = switcherNode->AddComponent<parvel::RealSunARSwitcher>();
  sw->realSunAREngine = sun;
  sw->interiorLighting = lamps;
  sw->forceSunRecalculation = true;
  scene_.root->AddChild(std::move(switcherNode));
  Hold(40.f, 10.f);
  Seconds(1.5f);
  ASSERT_TRUE(sun->hasInitialized);

  sw->Disable_Sun_Enable_Lamps();
  EXPECT_TRUE(sun->killSwitch);
  EXPECT_FALSE(sun->hasInitialized);
  EXPECT_FALSE(sun->node()->activeSelf());
  EXPECT_TRUE(lamps->activeSelf());
  EXPECT_EQ(sun->RealSunParent->rotation(), platform::math::Identity());

  sw->Disable_Lamps_Enable_Sun();
  EXPECT_FALSE(sun->killSwitch);
  EXPECT_TRUE(sun->node()->activeSelf());
  EXPECT_FALSE(lamps->activeSelf());
  // Switching back only wakes the sun; it needs another steady window before it counts as placed.
  Seconds(1.5f);
  EXPECT_TRUE(sun->hasInitialized);  // placed afresh by the next steady window
}

TEST_F(RealSunTest, ASecondInstanceDestroysItself) {
  RealSunAR* first = AddSun();
  RealSunAR* second = AddSun();
  // A weak reference turns empty when its component is destroyed, so it can be asked about the
  // second sun after that sun has gone.
  platform::Weak<RealSunAR> weakSecond(second);
  EXPECT_EQ(RealSunAR::singleDesign(scene_.world), first);
  scene_.world.RunFrames(2);
  EXPECT_FALSE(weakSecond);
  EXPECT_EQ(RealSunAR::singleDesign(scene_.world), first);
  // The second sun leaves before it has started the location service again.
  EXPECT_EQ(scene_.device.location.startCount(), 1);
}

// The weather answer of a loopback server sets the shadow strength; anything else changes nothing.
class RealSunWeatherTest : public RealSunTest {
 protected:
  // The slash has to come through the query string: the server is later checked to have received
  // exactly this text.
  static constexpr const char* kKey = "s3cret-key/42";

  void SetUp() override {
    RealSunTest::SetUp();
    // The handler runs on a server thread while the test goes on stepping the world, so query_ and
    // hits_ are touched only under mutex_, here and in the tests.
    server_.server().Get("/data/2.5/weather", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        query_ = req.params;
        ++hits_;
      }
      // Three seconds are far beyond the client's total limit of 600 ms. The lock has been
      // released by then, so a sleeping handler does not block a test that reads the counters.
      if (slow_) server_.SleepUnlessStopping(3s);
      res.status = status_;
      res.set_content(body_, "application/xml");
    });
    server_.Start();
    // The port is known only once the server has started. Both settings have to be in place before
    // a sun is added.
    settings_.Set("Weather.host", "http://127.0.0.1:" + std::to_string(server_.port()));
    settings_.Set("Weather.weatherAPI_ID", kKey);
    platform::HttpSettings http;
    http.connectTimeout = 500ms;
    http.totalTimeout = 600ms;
    client_ = std::make_unique<platform::HttpClient>(http);
    platform::Registry::Get().project().BindInstance(client_.get());
  }
  // The handler uses members declared after server_, which are destroyed before it, so the server
  // has to be stopped while they still exist.
  void TearDown() override { server_.Stop(); }

  // Runs frames until the request task has ended (it always writes a last "Weather" line).
  void RunUntilAnswered(const platform::LogCapture& log) {
    // Frames take simulated time but the request takes real time, so each step is followed by a
    // short sleep. 3000 of them last at least three seconds, well past the client's time-out.
    for (int i = 0; i < 3000; ++i) {
      scene_.world.Step();
      int lines = 0;
      for (const auto& l : log.lines())
        if (l.rfind("Weather", 0) == 0) ++lines;
      // The first line announces the request and the second tells its end, so two mean it is over.
      if (lines >= 2) return;
      std::this_thread::sleep_for(1ms);
    }
    // FAIL leaves only this helper; the calling test carries on with its own checks.
    FAIL() << "the weather request did not end";
  }

  testing_support::LoopbackHttpServer server_;
  std::unique_ptr<platform::HttpClient> client_;
  std::mutex mutex_;
  std::multimap<std::string, std::string> query_;
  int hits_ = 0;
  std::string body_;
  int status_ = 200;
  bool slow_ = false;
};

TEST_F(RealSunWeatherTest, CloudinessSetsTheShadowStrength) {
  // The strength falls evenly with the clouds, 0.7 - 0.6 * percent / 100, so 50 gives 0.4. A whole
  // number outside 0 to 100 still reaches the label but leaves the strength at 0.55. A body with
  // another root, no value or a value that is no whole number, an error status and a time-out
  // change neither.
  struct Case {
    std::string body;
    int status;
    bool slow;
    float strength;
    std::string label;
  } cases[] = {
      {R"(<current><clouds value="0" name="clear sky"/></current>)", 200, false, 0.7f, "Cloudiness = 0%"},
      {R"(<?xml version="1.0"?><current><city/><clouds value="50" name="scattered clouds"/></current>)", 200,
       false, 0.4f, "Cloudiness = 50%"},
      {R"(<current><clouds value="100" name="overcast clouds"/></current>)", 200, false, 0.1f,
       "Cloudiness = 100%"},
      {R"(<current><clouds value="101" name="?"/></current>)", 200, false, 0.55f, "Cloudiness = 101%"},
      {R"(<current><clouds value="-1"/></current>)", 200, false, 0.55f, "Cloudiness = -1%"},
      {"{\"clouds\": {\"all\": 20}}", 200, false, 0.55f, ""},
      {R"(<current><clouds name="few"/></current>)", 200, false, 0.55f, ""},
      {R"(<current><clouds value="many"/></current>)", 200, false, 0.55f, ""},
      {R"(<current><clouds value="12.5"/></current>)", 200, false, 0.55f, ""},
      {R"(<weather><clouds value="20"/></weather>)", 200, false, 0.55f, ""},
      {R"(<current><clouds value="20"/></current>)", 500, false, 0.55f, ""},
      {R"(<current><clouds value="20"/></current>)", 401, false, 0.55f, ""},
      {R"(<current><clouds value="20"/></current>)", 200, true, 0.55f, ""},  // time-out
  };
  for (const auto& c : cases) {
    body_ = c.body;
    status_ = c.status;
    slow_ = c.slow;
    // A new capture for each case, so that RunUntilAnswered counts only the lines of this request.
    platform::LogCapture log;
    auto labelNode = std::make_unique<platform::Node>("CloudLabel");
    auto* label = labelNode->AddComponent<platform::TextMesh>();
    platform::Node* lights = nullptr;
    RealSunAR* sun = AddSun([&](RealSunAR& s) { s.cloudinessText = label; });
    lights = sun->node()->parent();
    lights->AddChild(std::move(labelNode));
    EXPECT_EQ(sun->myWeather, RealSunAR::enumWeatherAPI::none);  // none until authored
    // Set after the sun has come alive but before the first frame, which is early enough for the
    // request to be made.
    sun->myWeather = RealSunAR::enumWeatherAPI::OpenWeatherMap;
    RunUntilAnswered(log);
    EXPECT_NEAR(light_->shadowStrength, c.strength, 1e-6f) << c.body << " " << c.status;
    EXPECT_EQ(label->text, c.label) << c.body;
    // The address is logged with the key masked, and no other line may carry it either, whatever
    // way the request ended.
    for (const auto& line : log.lines()) {
      EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    }
    EXPECT_TRUE(log.Contains("Weather request: http://127.0.0.1:" + std::to_string(server_.port()) +
                             "/data/2.5/weather?lat=50.08&lon=14.42&mode=xml&APPID=***"));
    // Takes away the sun with its light and label. Were it still there, the next case's sun would
    // be the second in the world and destroy itself.
    scene_.world.Release(sun->RealSunParent->parent());
    scene_.world.Step();
  }
  // query_ holds the parameters of the latest request received, taken before the handler went to
  // sleep, so the timed-out case fills it too.
  std::lock_guard<std::mutex> lock(mutex_);
  EXPECT_EQ(query_.find("APPID")->second, kKey);
  EXPECT_EQ(query_.find("mode")->second, "xml");
  EXPECT_EQ(query_.find("lat")->second, "50.08");
}

// The service chosen in configure is set back to none as the sun comes alive.
TEST_F(RealSunWeatherTest, NoKeyNoRequest) {
  settings_.Set("Weather.weatherAPI_ID", "");
  RealSunAR* sun = AddSun([](RealSunAR& s) { s.myWeather = RealSunAR::enumWeatherAPI::OpenWeatherMap; });
  EXPECT_EQ(sun->myWeather, RealSunAR::enumWeatherAPI::none);
  for (int i = 0; i < 60; ++i) {
    scene_.world.Step();
    std::this_thread::sleep_for(1ms);
  }
  // The sun did get its location, so the absence of requests is not just a sun still waiting for
  // one.
  EXPECT_TRUE(sun->gotGPSlock);
  std::lock_guard<std::mutex> lock(mutex_);
  EXPECT_EQ(hits_, 0);
}

TEST_F(RealSunWeatherTest, NetworkFailureChangesNothingAndKeepsTheKeySecret) {
  // The settings keep pointing to the old port, so the connection fails and no answer comes.
  server_.Stop();  // nothing listens any more
  platform::LogCapture log;
  AddSun([](RealSunAR& s) { s.myWeather = RealSunAR::enumWeatherAPI::OpenWeatherMap; });
  RunUntilAnswered(log);
  EXPECT_FLOAT_EQ(light_->shadowStrength, 0.55f);
  // The failure is logged as the request's last line, and the loop below makes sure that the
  // address in an error text does not give the key away.
  EXPECT_TRUE(log.Contains("Weather request failed: "));
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

}  // namespace
