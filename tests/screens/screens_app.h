/*
 * Starts a complete application on a temporary data folder and runs its frames until the main menu
 * is reached. The accessors look the controllers up in the running app's "AR" container and scene
 * on each call, so tests drive the same objects the app uses. Time moves only when a test runs
 * frames, so an action is followed by Settle() or Run() before its result is checked.
 * SeeAllTutorials() has to come before the step whose tutorial would otherwise open.
 */
#pragma once
// The whole app in the simulated yard, started up to its main menu, with handles on the flow,
// the AR controllers and the tracker, for tests of the screens of the flow.
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ar/ground_controller.h"
#include "ar/wall_controller.h"
#include "composition/application.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/di/registry.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/services/localization.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "product/product_controller.h"
#include "screens/build_wall_view_controller.h"
#include "screens/main_menu_view_controller.h"
#include "screens/tutorial_view_controller.h"
#include "state/app_controller.h"
#include "test_support.h"
#include "ui/ui_flow_controller.h"

namespace parvel::testing {

class ScreensApp : public ::testing::Test {
 protected:
  // On the phone profile's screen, or one of the size given.
  explicit ScreensApp(int screenWidth = 0, int screenHeight = 0) {
    ApplicationOptions options{{}, data.path(), {}, {}, "en"};
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    app = std::make_unique<Application>(options);
    app->Start();
    // The state is polled through StateName(), which copes with an app that has no state yet. A
    // failed start is reported, but the constructor carries on.
    EXPECT_TRUE(app->world().RunUntil([this] { return StateName() == "MainMenu"; }, 90));
    Settle();
  }
  ~ScreensApp() override { app.reset(); }

  platform::Container& ar() { return *platform::Registry::Get().FindContainer("AR"); }
  AppController& appController() { return *ar().Resolve<AppController>(); }
  GroundController& ground() { return *ar().Resolve<GroundController>(); }
  WallController& wall() { return *ar().Resolve<WallController>(); }
  ProductController& products() { return *ar().Resolve<ProductController>(); }
  platform::ARSession& session() { return *ar().Resolve<platform::ARSession>(); }
  platform::SettingsStore& settings() { return app->settingsStore(); }
  UIFlowController& flow() {
    return *app->world().GroupRoot("ReleaseUI")->GetComponentInChildren<UIFlowController>();
  }
  // Gives an empty string while the container or the state does not exist, where the accessors
  // above would dereference null.
  std::string StateName() {
    auto* c = platform::Registry::Get().FindContainer("AR");
    const AppState* s = c ? c->Resolve<AppController>()->currentAppState() : nullptr;
    return s ? s->stateName() : "";
  }
  template <typename T>
  T* Top() {
    return dynamic_cast<T*>(flow().visibleViewController());
  }
  // The menu is the bottom of the stack, so this works with other screens above it.
  MainMenuViewController& menu() {
    return *dynamic_cast<MainMenuViewController*>(flow().viewControllerStack()[0]);
  }
  // Transitions end and the navigation throttle opens.
  void Settle(double seconds = 0.6) { Run(seconds); }
  // Converts seconds to frames at 45 per second, rounded to the nearest: 0.6 s is 27 frames.
  void Run(double seconds) { app->RunFrames(static_cast<int>(seconds * 45.0 + 0.5)); }
  void Aim(platform::Vec3 from, platform::Vec3 at) { app->arProvider().AimAt(from, at); }
  void SeeAllTutorials() {
    for (const char* key : {"TutorialFindGround", "TutorialPlacePoint", "TutorialPlaceProduct",
                            "TutorialEditProduct", "TutorialTapToEdit"})
      settings().SetInt(key, 1);
  }
  // Looks at the lawn until the ground is found.
  void FindGround() {
    Aim({0.f, 1.5f, 1.f}, {0.f, 0.f, 5.f});
    // A position of exactly zero stands for ground not found yet. A failure ends only this helper.
    ASSERT_TRUE(
        app->world().RunUntil([this] { return ground().position() != platform::Vec3(0.f); }, 45 * 20));
  }
  // From the menu to the first wall-flow screen, all tutorials seen.
  BuildWallViewController* EnterWallFlow(int family = 1) {
    // The flags are set before the button is pressed, so the flow goes straight to the wall
    // screen. A family other than 0 to 2 presses nothing.
    SeeAllTutorials();
    if (family == 0) menu().OnSelectJalousie();
    if (family == 1) menu().OnSelectAwning();
    if (family == 2) menu().OnSelectPergola();
    Settle();
    return Top<BuildWallViewController>();
  }
  size_t analyticsLines(const std::string& needle) {
    std::ifstream in(data.path() / "analytics.jsonl");
    size_t n = 0;
    // Counts lines that contain the text, not occurrences; a line with two counts once. A file
    // that cannot be opened gives 0.
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
  }

  // Declared before the app, so the folder exists when the app is given its path and outlives it.
  TempFolder data;
  std::unique_ptr<Application> app;
};

}  // namespace parvel::testing
