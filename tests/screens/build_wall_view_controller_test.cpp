// The wall flow's phases: what each confirm opens (with and without the help screens), the
// ground search with its hints on the frame clock, and the height the last confirm needs.
#include <gtest/gtest.h>

#include "app/tutorial_step_model.h"
#include "ar/wall_renderer.h"
#include "platform/content/asset_database.h"
#include "platform/runtime/subscriptions.h"
#include "screens/screens_app.h"

namespace {

using parvel::BuildWallViewController;
using parvel::TutorialViewController;
using A = parvel::UIViewControllerAnimation;
using Phase = BuildWallViewController::Phase;
using platform::Vec3;

class WallFlow : public parvel::testing::ScreensApp {
 protected:
  // A wall-flow screen of the given phase over the menu, with the bar, as the menu would open it.
  BuildWallViewController* Show(Phase phase, bool force = true) {
    auto* s = dynamic_cast<BuildWallViewController*>(
        flow().LoadViewController(&app->assets().Template("ui/BuildWall")));
    s->forceShowTutorial = force;
    s->setPhase(phase);
    flow().PushViewController(s, A::hideUp(), A::showFromBottom());
    Settle();
    return s;
  }
  void StandWall() {
    auto& r = *wall().wallInstance();
    r.firstPoint()->SetPosition({-2.f, 0.f, 7.7f});
    r.secondPoint()->SetPosition({2.f, 0.f, 7.7f});
    r.UpdateWall();
  }
  void LookAtTheSky() { Aim({0.f, 1.5f, 0.f}, {0.f, 30.f, 1.f}); }
  // No ground known, and none to be found while the phone looks up.
  void ForgetTheGround() {
    LookAtTheSky();
    Run(0.2);
    ground().Reset();
  }
  std::string Name() { return flow().visibleViewController()->name(); }
};

// What OnNext opens in each phase. "Due" is a not yet seen step with forced tutorials.
TEST_F(WallFlow, EachPhaseOpensItsNextScreen) {
  const struct {
    const char* name;
    Phase phase;
    bool force;
    bool seen;
    const char* top;      // the screen shown afterwards
    int stackChange;      // push +1, replace 0
    Phase nextPhase;      // of the wall screen shown or prepared
    const char* stepKey;  // the help step marked seen, if any
  } cases[] = {
      {"ground, help due", Phase::FindGround, true, false, "TutorialIcon", 1, Phase::FindFirstPoint,
       "TutorialPlacePoint"},
      {"ground, help seen", Phase::FindGround, true, true, "BuildWall", 1, Phase::FindFirstPoint, nullptr},
      {"ground, no forced help", Phase::FindGround, false, false, "BuildWall", 1, Phase::FindFirstPoint,
       nullptr},
      {"first point", Phase::FindFirstPoint, true, false, "BuildWall", 0, Phase::FindSecondPoint, nullptr},
      {"second point, help due", Phase::FindSecondPoint, true, false, "TutorialIcon", 0, Phase::PlaceProduct,
       "TutorialPlaceProduct"},
      {"second point, no forced help", Phase::FindSecondPoint, false, false, "BuildWall", 0,
       Phase::PlaceProduct, nullptr},
      {"height, help due", Phase::PlaceProduct, true, false, "Tutorial", 0, Phase::Count,
       "TutorialEditProduct"},
      {"height, help seen", Phase::PlaceProduct, true, true, "EditProduct", 0, Phase::Count, nullptr},
  };
  FindGround();
  StandWall();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    while (flow().viewControllerStack().size() > 1) {
      flow().PopToRootViewController(A::hideDown(), A::showFromTop());
      Settle();
    }
    for (const char* key : {"TutorialPlacePoint", "TutorialPlaceProduct", "TutorialEditProduct"})
      settings().SetInt(key, c.seen ? 1 : 0);
    products().Reset();
    products().SetSelectedFamilyIdx(1);
    products().SetSelectedProductIdx(0);
    StandWall();  // the point phases before have moved the points
    BuildWallViewController* s = Show(c.phase, c.force);
    const size_t depth = 2;  // the menu and this screen
    // The ground screen goes on by itself when the ground is known; the others wait for a press.
    if (c.phase == Phase::FindGround) {
      ASSERT_NE(flow().visibleViewController(), s);
    } else {
      ASSERT_EQ(flow().visibleViewController(), s);
      s->OnNext();
    }
    Settle();
    EXPECT_EQ(Name(), c.top);
    EXPECT_EQ(flow().viewControllerStack().size(), depth + c.stackChange);
    BuildWallViewController* wallScreen = Top<BuildWallViewController>();
    if (auto* help = Top<TutorialViewController>())
      wallScreen = dynamic_cast<BuildWallViewController*>(help->openViewAfter());
    if (c.nextPhase != Phase::Count) {
      ASSERT_NE(wallScreen, nullptr);
      EXPECT_EQ(wallScreen->phase(), c.nextPhase);
      EXPECT_NE(wallScreen, s);
    } else {
      // The product stands on the wall, at the wall's width.
      ASSERT_NE(products().transform(), nullptr);
      EXPECT_NEAR(products().size().x, 4.f, 1e-3f);
    }
    if (c.stepKey) {
      EXPECT_EQ(settings().GetInt(c.stepKey), 1);
    }
  }
}

// Waiting for the ground: no confirm button, the move-your-phone hint, the not-found hint after
// 15 s for 6 s, every 21 s. Found: the found text, and the flow goes on without a press; a later
// find does not move it again.
TEST_F(WallFlow, GroundSearchHintsAndTheAutomaticAdvance) {
  ForgetTheGround();
  BuildWallViewController* s = Show(Phase::FindGround);
  ASSERT_EQ(flow().visibleViewController(), s);
  EXPECT_EQ(StateName(), "FindGround");
  EXPECT_TRUE(s->lookingForGround());
  EXPECT_FALSE(s->_doneButton->node()->activeSelf());
  EXPECT_TRUE(s->_moveYourPhoneHintAnimator->activeSelf());
  const double shown = app->world().clock().time - 0.6 + 0.35 + 1.0 / 45.0;  // when it appeared, about
  auto at = [&](double t) {
    app->world().RunUntil([&] { return app->world().clock().time >= shown + t; }, 45 * 60);
  };
  const struct {
    double t;
    bool hint;
  } timeline[] = {{14.8, false}, {15.2, true}, {20.8, true}, {21.2, false}, {35.8, false}, {36.2, true}};
  for (const auto& p : timeline) {
    at(p.t);
    EXPECT_EQ(s->GroundHint->activeSelf(), p.hint) << "at " << p.t << " s";
  }

  Aim({0.f, 1.5f, 1.f}, {0.f, 0.f, 5.f});
  ASSERT_TRUE(app->world().RunUntil([&] { return !s->lookingForGround(); }, 45 * 20));
  EXPECT_EQ(s->_hintTMText->text(), app->localization().Translate("FOUND_GROUND_TEXT"));
  EXPECT_FALSE(s->_moveYourPhoneHintAnimator->activeSelf());
  Settle();
  Settle();
  // Hidden now (covered): its hints are off.
  EXPECT_FALSE(s->GroundHint->activeSelf());
  EXPECT_FALSE(s->ButtonHint->activeSelf());
  ASSERT_NE(flow().visibleViewController(), s);
  const size_t depth = flow().viewControllerStack().size();
  // The lawn found once more, the screen hidden.
  int found = 0;
  platform::Subscriptions subs;
  subs += ground().didFindGround.Subscribe([&] { ++found; });
  ground().Reset();
  FindGround();
  ASSERT_GT(found, 0);
  Settle();
  EXPECT_EQ(flow().viewControllerStack().size(), depth);
}

// The height confirm needs more than half a metre.
TEST_F(WallFlow, HeightConfirmNeedsMoreThanHalfAMetre) {
  FindGround();
  StandWall();
  BuildWallViewController* s = Show(Phase::PlaceProduct);
  EXPECT_TRUE(s->_adjustHeightHintAnimator->activeSelf());
  LookAtTheSky();  // the height stays as set
  const struct {
    float height;
    bool pressable;
  } cases[] = {{0.f, false}, {0.5f, false}, {0.501f, true}, {2.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    wall().wallInstance()->UpdateHeight(c.height);
    Run(0.1);
    EXPECT_EQ(s->_doneButton->IsInteractable(), c.pressable);
  }
}

// A second point closer to the first than the awning's narrowest width (2 m) is refused: the
// confirm takes no press, a press does not go on, and a hint names the width needed. Far
// enough, the hint goes and the confirm goes on.
TEST_F(WallFlow, SecondPointCloserThanTheProductsMinimumWidthIsRefused) {
  FindGround();
  products().SetSelectedFamilyIdx(1);
  products().SetSelectedProductIdx(0);
  StandWall();
  BuildWallViewController* s = Show(Phase::FindSecondPoint, false);
  const auto aimAlong = [this](float x) { Aim({x, 1.5f, 3.f}, {x, 0.f, 7.7f}); };
  const struct {
    float x;  // where the second point lands; the first stands at -2
    bool refused;
  } cases[] = {{-2.f, true}, {-0.3f, true}, {0.1f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    aimAlong(c.x);
    Run(0.2);
    ASSERT_TRUE(wall().isSecondPointInView());
    EXPECT_EQ(s->_doneButton->IsInteractable(), !c.refused);
    EXPECT_EQ(s->_narrowWallHint->activeInHierarchy(), c.refused);
    if (c.refused) {
      const std::string hint = s->_narrowWallHint->GetComponentInChildren<platform::Text>()->text();
      EXPECT_NE(hint.find("200 cm"), std::string::npos) << hint;
      s->OnNext();
      Settle();
      EXPECT_EQ(Top<BuildWallViewController>(), s);
      EXPECT_EQ(StateName(), "FindSecondPoint");
    }
  }
  s->OnNext();
  Settle();
  EXPECT_EQ(Top<BuildWallViewController>()->phase(), Phase::PlaceProduct);
}

// Help for the phase shown: its template and step, not marked seen, no screen after it.
TEST_F(WallFlow, HelpShowsThePhasesStep) {
  FindGround();
  const struct {
    Phase phase;
    const char* tmpl;
    const char* title;
    const char* key;
  } cases[] = {{Phase::FindFirstPoint, "TutorialIcon", "TUTORIAL_PLACE_POINT_TITLE", "TutorialPlacePoint"},
               {Phase::FindSecondPoint, "TutorialIcon", "TUTORIAL_PLACE_POINT_TITLE", "TutorialPlacePoint"},
               {Phase::PlaceProduct, "TutorialIcon", "TUTORIAL_PLACE_PRODUCT_TITLE", "TutorialPlaceProduct"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    BuildWallViewController* s = Show(c.phase);
    s->OnHelp();
    Settle();
    auto* help = Top<TutorialViewController>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Name(), c.tmpl);
    EXPECT_EQ(help->_titleText->text(), app->localization().Translate(c.title));
    EXPECT_EQ(help->openViewAfter(), nullptr);
    EXPECT_EQ(settings().GetInt(c.key, -1), -1);
    help->OnDone();
    Settle();
    EXPECT_EQ(flow().visibleViewController(), s);
  }
  // The ground phase's help is the plain template.
  ForgetTheGround();
  BuildWallViewController* s = Show(Phase::FindGround);
  s->OnHelp();
  Settle();
  EXPECT_EQ(Name(), "Tutorial");
}

}  // namespace
