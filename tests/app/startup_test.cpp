/*
 * Starts the whole application over a temporary data folder and follows the release start through
 * its log lines, loaded groups and current state. Frames have to run after Start before the groups
 * are in and the main screen is reached. Log captures are opened just before the part under test,
 * so that older lines do not count. The later tests drive the AppController directly and check the
 * events and analytics lines its changes cause.
 */
#include <gtest/gtest.h>

#include "composition/application.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/runtime/subscriptions.h"
#include "platform/runtime/world.h"
#include "platform/scenes/scene_manager.h"
#include "resellers/geo_location_service.h"
#include "resellers/reseller_file_provider.h"
#include "resellers/resellers_container_model.h"
#include "state/app_controller.h"
#include "test_support.h"

namespace {

using parvel::Application;
using parvel::AppState;

class Startup : public ::testing::Test {
 protected:
  // Outlives app, being declared first, so the folder is there until the application is gone.
  parvel::testing::TempFolder data;
  std::unique_ptr<Application> app;
  void Make() {
    app = std::make_unique<Application>(parvel::ApplicationOptions{{}, data.path(), {}, {}, "en"});
  }
  // Usable only after the AR group is loaded, as FindContainer's result is dereferenced directly.
  parvel::AppController* Controller() {
    return platform::Registry::Get().FindContainer("AR")->Resolve<parvel::AppController>();
  }
};

// "AR" loads before "ReleaseUI", the start-up group unloads itself, the main screen appears.
TEST_F(Startup, LoadsTheGroupsInOrderAndShowsTheMainScreen) {
  platform::LogCapture log;
  Make();
  app->Start();
  app->RunFrames(30);
  const int ar = log.IndexOf("Scene loaded: AR"), ui = log.IndexOf("Scene loaded: ReleaseUI");
  ASSERT_GE(ar, 0);
  // With ar at 0 or above, this also proves that the ReleaseUI line exists, since a missing line
  // gives a negative index.
  EXPECT_GT(ui, ar);
  EXPECT_GE(log.IndexOf("Scene unloaded: ReleaseInit"), 0);
  EXPECT_GT(log.IndexOf("TrackScreenChangeMainMenu"), ui);
  EXPECT_FALSE(app->scenes().IsLoaded("ReleaseInit"));
  EXPECT_EQ(app->world().clock().targetFrameRate, 45);
  EXPECT_EQ(Controller()->currentAppState()->stateName(), "MainMenu");
  // The UI group's services resolve, the list services from their templates, once each.
  platform::Container* uiGroup = platform::Registry::Get().FindContainer("ReleaseUI");
  auto* model = uiGroup->Resolve<parvel::ResellersContainerModel>();
  EXPECT_EQ(model, uiGroup->Resolve<parvel::ResellersContainerModel>());
  EXPECT_NE(uiGroup->Resolve<parvel::ResellerFileProvider>(), nullptr);
  EXPECT_NE(uiGroup->Resolve<parvel::GeoLocationService>(), nullptr);
  EXPECT_EQ(uiGroup->Resolve<parvel::AppController>(), Controller());
}

// With both groups already loaded, start-up loads nothing and its own group stays.
TEST_F(Startup, NothingToLoadKeepsTheStartupGroup) {
  Make();
  app->scenes().LoadNow("AR");
  app->scenes().LoadNow("ReleaseUI");
  app->Start();
  // Opened after the loads by hand, whose own lines must not count in the check below.
  platform::LogCapture log;
  app->RunFrames(10);
  EXPECT_TRUE(app->scenes().IsLoaded("ReleaseInit"));
  EXPECT_FALSE(log.Contains("Scene loaded"));
}

// Keeps the states in the order they were raised. It must outlive its subscription, which refers
// to it by address.
struct StateSpy {
  std::vector<const AppState*> seen;
  void OnState(const AppState* s) { seen.push_back(s); }
};

TEST_F(Startup, StateChangesAlwaysRaiseTheEvent) {
  Make();
  app->Start();
  app->RunFrames(5);
  auto* controller = Controller();
  // A late subscriber does not get the initial state; it reads currentAppState itself.
  StateSpy spy;
  platform::Subscriptions subs;
  subs += controller->didChangeState.Subscribe(&spy, &StateSpy::OnState);
  EXPECT_TRUE(spy.seen.empty());
  const AppState* current = controller->currentAppState();
  controller->ChangeState(current);
  controller->ChangeState(current);
  controller->SetTransitionalState();
  controller->SetInitialState();
  // Two changes to the state already current, the transitional state and the initial one make
  // four: an equal state is not filtered out.
  ASSERT_EQ(spy.seen.size(), 4u);
  EXPECT_EQ(spy.seen[0], current);
  EXPECT_EQ(spy.seen[1], current);
  EXPECT_TRUE(spy.seen[2]->IsTransitionState());
  EXPECT_EQ(spy.seen[3], controller->_initalAppState);
  EXPECT_EQ(controller->currentAppState(), controller->_initalAppState);
  subs.Clear();
}

TEST_F(Startup, AnalyticsReportsNamedNonTransitionStatesOnly) {
  Make();
  app->Start();
  app->RunFrames(30);
  auto* controller = Controller();
  // Opened after the 30 frames, so the start-up's own main screen line is not among those compared
  // below.
  platform::LogCapture log;
  controller->SetTransitionalState();
  controller->SetInitialState();  // empty name
  EXPECT_TRUE(log.lines().empty());
  const AppState* main = app->assets().Get<AppState>("state.MainMenu");
  controller->ChangeState(main);
  // Entering the same state again is reported again.
  controller->ChangeState(main);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"TrackScreenChangeMainMenu", "TrackScreenChangeMainMenu"}));
}

}  // namespace
