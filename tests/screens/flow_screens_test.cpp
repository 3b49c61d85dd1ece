// The screens around the AR work: the main menu's family choice, the overlay bar and its two
// confirmations, the alert and the welcome screen, in the running app.
#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/runtime/subscriptions.h"
#include "screens/alert_view_controller.h"
#include "screens/overlay_view_controller.h"
#include "screens/return_confirmation_view_controllers.h"
#include "screens/screens_app.h"
#include "screens/state_view_controller.h"
#include "screens/welcome_view_controller.h"

namespace {

using parvel::AlertViewController;
using parvel::BuildWallViewController;
using parvel::OverlayViewController;
using parvel::ReturnToMenuViewController;
using parvel::ReturnToPointsEditViewController;
using parvel::TutorialViewController;
using Phase = BuildWallViewController::Phase;

class FlowScreens : public parvel::testing::ScreensApp {
 protected:
  OverlayViewController* overlay() {
    return dynamic_cast<OverlayViewController*>(flow().overlayViewController());
  }
  const parvel::AppState* State(const std::string& id) { return app->assets().Get<parvel::AppState>(id); }
  // Menu, FindGround, edit screen, product screen: the stack on which Back asks first.
  void UpToTheProductScreen() {
    ASSERT_NE(EnterWallFlow(), nullptr);
    FindGround();
    Settle();
    auto* edit = flow().LoadViewController(&app->assets().Template("ui/EditProduct"));
    flow().PushViewController(edit, parvel::UIViewControllerAnimation::hideDown(),
                              parvel::UIViewControllerAnimation::showFromBottom());
    Settle();
    auto* tab = flow().LoadViewController(&app->assets().Template("ui/ProductTab"));
    flow().PushViewController(tab, parvel::UIViewControllerAnimation::hideDown(),
                              parvel::UIViewControllerAnimation::showFromBottom());
    Settle();
    ASSERT_EQ(StateName(), "ProductTab");
  }
};

// First run: the find-ground tutorial comes first and leads to the wall flow; the bar and the
// underlay come at once. The next time the wall flow opens directly.
TEST_F(FlowScreens, ChoosingAFamilyOpensTheTutorialOnlyTheFirstTime) {
  menu().OnSelectAwning();
  EXPECT_EQ(products().selectedFamilyIdx(), 1);
  EXPECT_EQ(products().selectedProductIdx(), 0);
  auto* tutorial = Top<TutorialViewController>();
  ASSERT_NE(tutorial, nullptr);
  auto* next = dynamic_cast<BuildWallViewController*>(tutorial->openViewAfter());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->phase(), Phase::FindGround);
  EXPECT_FALSE(next->node()->activeSelf());
  EXPECT_EQ(next->_hintTMText->text(), app->localization().Translate("FIND_GROUND_TEXT"));
  EXPECT_EQ(next->_progressTMText->text(), app->localization().Translate("PLACE_STEP1"));
  EXPECT_EQ(settings().GetInt("TutorialFindGround"), 1);
  ASSERT_NE(overlay(), nullptr);
  EXPECT_TRUE(overlay()->node()->activeSelf());
  ASSERT_NE(flow().underlayViewController(), nullptr);
  EXPECT_TRUE(flow().underlayViewController()->node()->activeSelf());
  Settle();
  tutorial->OnDone();
  Settle();
  // The tracker found the ground while the menu was shown, so the wall flow goes on at once,
  // here to the point-marking tutorial.
  ASSERT_GE(flow().viewControllerStack().size(), 2u);
  EXPECT_EQ(flow().viewControllerStack()[1], next);
  Settle();
  EXPECT_EQ(StateName(), "TutorialPlacePoint");

  // Home, confirmed: back on the menu with neither bar nor underlay; the AR work is reset.
  overlay()->OnHome();
  Settle();
  ASSERT_NE(Top<ReturnToMenuViewController>(), nullptr);
  Top<ReturnToMenuViewController>()->OnOK();
  Settle();
  EXPECT_EQ(flow().viewControllerStack().size(), 1u);
  EXPECT_EQ(flow().overlayViewController(), nullptr);
  EXPECT_EQ(flow().hiddenOverlayViewController(), nullptr);
  EXPECT_EQ(flow().underlayViewController(), nullptr);
  EXPECT_FALSE(session().enabled());
  EXPECT_EQ(ground().position(), platform::Vec3(0.f));
  EXPECT_EQ(StateName(), "MainMenu");
  EXPECT_EQ(flow().node()->childCount(), 1u);  // everything else released

  menu().OnSelectPergola();
  EXPECT_EQ(products().selectedFamilyIdx(), 2);
  EXPECT_NE(Top<BuildWallViewController>(), nullptr);
  EXPECT_NE(overlay(), nullptr);
  EXPECT_NE(flow().underlayViewController(), nullptr);
}

// A second family tap inside the throttle window changes nothing: no second bar over the
// wall flow, no wall flow left half made.
TEST_F(FlowScreens, ASecondTapWhileTheScreenChangesIsIgnored) {
  SeeAllTutorials();
  menu().OnSelectAwning();
  parvel::UIViewController* bar = flow().overlayViewController();
  const size_t children = flow().node()->childCount();
  menu().OnSelectPergola();
  EXPECT_EQ(flow().overlayViewController(), bar);
  EXPECT_EQ(products().selectedFamilyIdx(), 1);
  EXPECT_EQ(flow().node()->childCount(), children);
  EXPECT_EQ(flow().viewControllerStack().size(), 2u);
}

TEST_F(FlowScreens, BackButtonFollowsTheStateWhileTheBarIsShown) {
  ASSERT_NE(EnterWallFlow(), nullptr);
  const struct {
    const char* state;
    bool back;
  } cases[] = {{"state.FindGround", false},     {"state.FindFirstPoint", true},
               {"state.FindSecondPoint", true}, {"state.PlaceProduct", true},
               {"state.EditProduct", true},     {"state.Idle", true},
               {"state.Tutorial.Home", false},  {"state.Transition", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    appController().ChangeState(State(c.state));
    EXPECT_EQ(overlay()->_backButton->activeSelf(), c.back);
  }
}

// Home and Back do nothing in the transition state; Home asks, hides the bar, and closing the
// question brings the same bar back.
TEST_F(FlowScreens, HomeAsksFirstAndClosingBringsTheSameBarBack) {
  ASSERT_NE(EnterWallFlow(), nullptr);
  OverlayViewController* bar = overlay();
  const size_t depth = flow().viewControllerStack().size();
  appController().SetTransitionalState();
  bar->OnHome();
  bar->OnBack();
  Settle();
  EXPECT_EQ(flow().viewControllerStack().size(), depth);
  EXPECT_EQ(overlay(), bar);

  appController().ChangeState(State("state.FindFirstPoint"));
  bar->OnHome();
  Settle();
  ASSERT_NE(Top<ReturnToMenuViewController>(), nullptr);
  EXPECT_EQ(flow().overlayViewController(), nullptr);
  EXPECT_EQ(flow().hiddenOverlayViewController(), bar);
  EXPECT_FALSE(bar->node()->activeSelf());
  Top<ReturnToMenuViewController>()->OnClose();
  Settle();
  EXPECT_EQ(overlay(), bar);
  EXPECT_TRUE(bar->node()->activeSelf());
  EXPECT_EQ(flow().viewControllerStack().size(), depth);
}

// Back outside the product screen goes one screen back without asking: from marking a point to
// the ground screen, which, the ground being known, starts the marking anew.
TEST_F(FlowScreens, BackOutsideTheProductScreenPops) {
  ASSERT_NE(EnterWallFlow(), nullptr);
  Settle();
  auto* marking = Top<BuildWallViewController>();
  ASSERT_NE(marking, nullptr);
  ASSERT_EQ(marking->phase(), Phase::FindFirstPoint);
  const auto id = marking->instanceId();
  overlay()->OnBack();
  Settle();
  Settle();
  ASSERT_EQ(flow().viewControllerStack().size(), 3u);
  auto* again = Top<BuildWallViewController>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->instanceId(), id);
  EXPECT_EQ(again->phase(), Phase::FindFirstPoint);
  EXPECT_EQ(StateName(), "FindFirstPoint");
}

// On the product screen Back asks; yes drops the product and edit screens and the first wall
// screen, the ground being known, starts the point marking again.
TEST_F(FlowScreens, BackOnTheProductScreenReturnsToPointMarking) {
  UpToTheProductScreen();
  OverlayViewController* bar = overlay();
  bar->OnBack();
  Settle();
  ASSERT_NE(Top<ReturnToPointsEditViewController>(), nullptr);
  EXPECT_EQ(flow().hiddenOverlayViewController(), bar);
  Top<ReturnToPointsEditViewController>()->OnOK();
  Settle();
  Settle();
  EXPECT_EQ(overlay(), bar);
  auto* marking = Top<BuildWallViewController>();
  ASSERT_NE(marking, nullptr);
  EXPECT_EQ(marking->phase(), Phase::FindFirstPoint);
  EXPECT_EQ(StateName(), "FindFirstPoint");
  EXPECT_EQ(flow().viewControllerStack().size(), 3u);  // menu, FindGround, FindFirstPoint
}

// The product placed before stays out of sight while new points are marked and the height is
// measured, and stands on the new wall once the flow places it again.
TEST_F(FlowScreens, TheOldProductHidesWhileTheWallIsMarkedAgain) {
  UpToTheProductScreen();
  products().SetVisible(true);
  ASSERT_TRUE(products().isVisible());
  overlay()->OnBack();
  Settle();
  Top<ReturnToPointsEditViewController>()->OnOK();
  Settle();
  Settle();
  // Where the phone aims in each phase: the facade's foot 3 m apart, then up the facade.
  const struct {
    const char* phase;
    platform::Vec3 from, at;
  } phases[] = {{"FindFirstPoint", {-1.5f, 1.5f, 3.f}, {-1.5f, 0.f, 7.75f}},
                {"FindSecondPoint", {0.f, 1.5f, -3.f}, {1.5f, 0.f, 7.75f}},
                {"PlaceProduct", {0.f, 1.5f, 0.5f}, {0.f, 2.5f, 7.85f}}};
  for (const auto& [phase, from, at] : phases) {
    SCOPED_TRACE(phase);
    auto* marking = Top<BuildWallViewController>();
    ASSERT_NE(marking, nullptr);
    EXPECT_EQ(StateName(), phase);
    Aim(from, at);
    Run(0.3);
    EXPECT_FALSE(products().isVisible());
    marking->OnNext();
    Settle();
  }
  EXPECT_EQ(StateName(), "EditProduct");
  EXPECT_TRUE(products().isVisible());
}

// willFinish comes with the press, before the dialog leaves; didFinish once it has gone.
TEST_F(FlowScreens, AlertTellsBeforeAndAfterItLeaves) {
  auto* alert = dynamic_cast<AlertViewController*>(flow().LoadNamedViewController("alert"));
  ASSERT_NE(alert, nullptr);
  alert->setTitle("T");
  alert->setDescription("D");
  std::vector<std::string> seen;
  platform::Subscriptions subs;
  subs += alert->willFinish.Subscribe(
      [&] { seen.push_back("will:" + std::to_string(flow().viewControllerStack().size())); });
  subs += alert->didFinish.Subscribe(
      [&] { seen.push_back("did:" + std::to_string(flow().viewControllerStack().size())); });
  alert->PushViewController(alert, parvel::UIViewControllerAnimation::hideDown(),
                            parvel::UIViewControllerAnimation::showFromTop());
  Settle();
  EXPECT_EQ(alert->_titleText->text(), "T");
  alert->OnDoneButton();
  EXPECT_EQ(seen, (std::vector<std::string>{"will:2"}));
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"will:2", "did:1"}));
}

TEST_F(FlowScreens, WelcomeMakesWayForTheMenu) {
  auto* welcome = dynamic_cast<parvel::WelcomeViewController*>(
      flow().LoadViewController(&app->assets().Template("ui/Welcome")));
  ASSERT_NE(welcome, nullptr);
  flow().ReplaceViewController(welcome, parvel::UIViewControllerAnimation::hideUp(),
                               parvel::UIViewControllerAnimation::showFromBottom());
  Settle();
  welcome->OnNext();
  Settle();
  EXPECT_EQ(flow().viewControllerStack().size(), 1u);
  EXPECT_NE(Top<parvel::MainMenuViewController>(), nullptr);
  EXPECT_EQ(StateName(), "MainMenu");
}

}  // namespace
