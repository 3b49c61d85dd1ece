// The packaged sun templates load with every type registered and work together in a scene.
#include <gtest/gtest.h>

#include "platform/device/simulated_device.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "sun/real_heading_controller.h"
#include "sun/real_sun_ar.h"
#include "sun/real_sun_ar_switcher.h"
#include "sun/scene_time.h"
#include "sun/sun_light.h"
#include "test_support.h"

namespace {

class SunContentTest : public parvel::testing::SceneTest {
 protected:
  // Everything the sun components may look up is bound to the project registry here, before a test
  // instantiates a template. db_ is already loaded by then, because member initialisers run ahead
  // of this body.
  SunContentTest() {
    auto& project = platform::Registry::Get().project();
    project.BindInstance(db_.get());
    project.BindInstance(&render_);
    device_.BindTo(project);
    device_.Attach(world());
    root_ = world().CreateGroup("AR");
    cameraNode_ = root_->AddChild("ARCamera");
    project.BindInstance(cameraNode_->AddComponent<platform::Camera>());
    // The camera's yaw of 50 is what the heading test measures the compass against.
    cameraNode_->SetEulerAngles(platform::Vec3(30.f, 50.f, 0.f));
  }
  // Detaches while device_ and the base class's world both still exist; members are destroyed only
  // after this body, and the base after them.
  ~SunContentTest() override { device_.Detach(); }

  std::unique_ptr<platform::AssetDatabase> db_ = parvel::testing::LoadPackagedContent();
  platform::RenderSettings render_;
  platform::SimulatedDevice device_;
  platform::Node* root_ = nullptr;
  platform::Node* cameraNode_ = nullptr;
};

TEST_F(SunContentTest, SceneSunWithHeadingController) {
  platform::Node* objects = world().Instantiate(db_->Template("sun/Sun"), root_);
  auto* sun = objects->Find("Sun")->GetComponent<parvel::SunLight>();
  auto* heading = objects->Find("HeadingController")->GetComponent<parvel::RealHeadingController>();
  ASSERT_TRUE(sun->SunLightInitialised);
  EXPECT_EQ(heading->SunLight, sun);
  // This is the same object the controller points to, so changing its time below reaches the
  // controller without another call.
  auto* time = db_->GetMutable<parvel::SceneTime>("sun.SceneTime");
  EXPECT_EQ(heading->_sceneTime, time);
  time->sceneTime = {2026, 6, 21, 15, 0, 0};
  device_.compass.SetTrueHeading(20.f);  // offset 30: north lies at scene yaw 30
  // Three seconds at 45 frames a second.
  world().RunFrames(45 * 3);
  EXPECT_EQ(sun->dayOfYear, 172);
  EXPECT_FLOAT_EQ(sun->timeInHours, 15.f);
  // North at scene yaw 50 - 20 = 30, plus a half turn, gives 210.
  EXPECT_NEAR(sun->northDirection, 210.f, 1e-3f);
  const auto* pointer = objects->Find("SunPointer");
  // Both forwards are unit vectors, so a distance near 0 means that the pointer and the scene
  // light face the same way.
  EXPECT_NEAR(glm::distance(pointer->forward(), sun->GetSceneLight()->node()->forward()), 0.f, 1e-5f);
}

TEST_F(SunContentTest, RealSunWithSwitcher) {
  platform::LocationInfo fix;
  fix.latitude = 47.37;
  fix.longitude = 8.54;
  // The location result is scripted before the template comes alive, so it is in place when the
  // sun asks for a position.
  device_.location.Script(platform::SimulatedLocationService::Outcome::Fix, 1.0, fix);
  platform::Node* objects = world().Instantiate(db_->Template("sun/RealSun"), root_);
  auto* sun = objects->GetComponentInChildren<parvel::RealSunAR>();
  auto* sw = objects->GetComponentInChildren<parvel::RealSunARSwitcher>();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->myWeather, parvel::RealSunAR::enumWeatherAPI::none);  // no key in the settings
  EXPECT_EQ(sw->realSunAREngine, sun);
  // The GPS lock and initialisation happen over frames, not during Instantiate, hence the run
  // before the checks.
  world().RunFrames(45 * 3);
  EXPECT_TRUE(sun->gotGPSlock);
  EXPECT_TRUE(sun->hasInitialized);
  // One call does both halves of the switch: the lamps' node becomes active and the sun's own node
  // inactive.
  sw->Disable_Sun_Enable_Lamps();
  EXPECT_TRUE(objects->Find("InteriorLamps")->activeSelf());
  EXPECT_FALSE(sun->node()->activeSelf());
}

TEST_F(SunContentTest, AWeatherKeyInSceneDataIsRefused) {
  // The refusal comes while the tree is being built, so no node carrying the key ever reaches a
  // scene.
  EXPECT_THROW(db_->BuildTree(nlohmann::json::parse(
                                  R"({"components": [{"type": "RealSunAR", "weatherAPI_ID": "abc"}]})"),
                              "x.json"),
               platform::ContentError);
}

}  // namespace
