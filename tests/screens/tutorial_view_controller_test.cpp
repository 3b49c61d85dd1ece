// The tutorial screen: picture or clip, the confirm lock on a clip's first showing, the seen
// flag read before the opener sets it, and what a confirm does.
#include <gtest/gtest.h>

#include "app/tutorial_step_model.h"
#include "platform/content/asset_database.h"
#include "platform/ui/video_player.h"
#include "screens/screens_app.h"

namespace {

using parvel::TutorialStepModel;
using parvel::TutorialViewController;
using A = parvel::UIViewControllerAnimation;

class TutorialScreen : public parvel::testing::ScreensApp {
 protected:
  const TutorialStepModel& Step(const std::string& id) { return *app->assets().Get<TutorialStepModel>(id); }
  TutorialViewController* Open(const TutorialStepModel& step, bool markSeen) {
    auto* t = dynamic_cast<TutorialViewController*>(
        flow().LoadViewController(&app->assets().Template("ui/TutorialIcon")));
    step.ConfigureView(*t);
    if (markSeen) step.setAlreadySeen(true);
    flow().PushViewController(t, A::hideDown(), A::showFromTop());
    return t;
  }
  bool Locked(TutorialViewController* t) { return !t->_confirmButton->IsInteractable(); }
};

// The clip's first showing locks the confirm button for its lock time; shown again once seen,
// the button is free at once.
TEST_F(TutorialScreen, AClipLocksTheConfirmOnlyOnTheFirstShowing) {
  const auto& step = Step("tutorial.PlacePoint");
  ASSERT_TRUE(step.video.has_value());
  ASSERT_FLOAT_EQ(step.unlockConfirmAfterTime, 3.f);
  TutorialViewController* t = Open(step, true);
  EXPECT_TRUE(t->firstView);
  EXPECT_TRUE(t->_videoPlayer->node()->activeSelf());
  EXPECT_FALSE(t->_illustration->node()->activeSelf());
  EXPECT_TRUE(t->_videoPlayer->isPlaying());
  Run(2.9);
  EXPECT_TRUE(Locked(t));
  Run(0.2);
  EXPECT_FALSE(Locked(t));
  t->OnDone();
  Settle();
  // The confirm is reported with the flag as it was before this showing.
  EXPECT_EQ(
      analyticsLines(R"("name":"TutorialPart","parameters":{"name":"TutorialPlacePoint","firstView":true})"),
      1u);

  TutorialViewController* again = Open(step, false);
  EXPECT_FALSE(again->firstView);
  EXPECT_FALSE(Locked(again));
}

// Hidden before the lock time is up, the pending unlock is dropped; shown again, it locks anew.
TEST_F(TutorialScreen, HidingCancelsThePendingUnlock) {
  TutorialViewController* t = Open(Step("tutorial.PlacePoint"), false);
  Settle();
  flow().PushViewController(flow().LoadViewController(&app->assets().Template("ui/Underlay")), A::hideDown(),
                            A::showFromTop());
  Run(3.5);
  EXPECT_TRUE(Locked(t));
  flow().PopViewController(A::hideUp(), A::showFromBottom());
  Run(2.5);
  EXPECT_TRUE(Locked(t));
  Run(1.0);
  EXPECT_FALSE(Locked(t));
}

// A picture tutorial never locks; a help button that does not mark the step shows it as a
// first view every time.
TEST_F(TutorialScreen, APictureNeverLocksAndUnmarkedStepsStayFirstViews) {
  const auto& step = Step("tutorial.PlaceProduct");
  ASSERT_FALSE(step.video.has_value());
  for (int i = 0; i < 2; ++i) {
    TutorialViewController* t = Open(step, false);
    EXPECT_TRUE(t->firstView);
    EXPECT_FALSE(Locked(t));
    EXPECT_TRUE(t->_illustration->node()->activeSelf());
    EXPECT_NE(t->_illustration->sprite, nullptr);
    EXPECT_FALSE(t->_videoPlayer->node()->activeSelf());
    EXPECT_EQ(t->_titleText->text(), app->localization().Translate("TUTORIAL_PLACE_PRODUCT_TITLE"));
    Settle();
    EXPECT_EQ(StateName(), "TutorialPlaceProduct");
    t->OnDone();
    Settle();
  }
  EXPECT_EQ(settings().GetInt("TutorialPlaceProduct", -1), -1);
}

// A confirm inside the throttle window sends its event and sets the transition state but keeps
// the prepared screen; the next confirm opens it.
TEST_F(TutorialScreen, AConfirmTheThrottleDropsCanBeRepeated) {
  TutorialViewController* t = Open(Step("tutorial.Home"), false);
  auto* next = flow().LoadViewController(&app->assets().Template("ui/ProductTab"));
  t->setOpenViewAfter(next);
  t->OnDone();
  EXPECT_EQ(StateName(), "");
  Settle();
  EXPECT_EQ(t->openViewAfter(), next);
  EXPECT_EQ(analyticsLines("\"TutorialPart\""), 1u);
  t->OnDone();
  Settle();
  EXPECT_EQ(flow().visibleViewController(), next);
  EXPECT_EQ(StateName(), "ProductTab");
  EXPECT_EQ(analyticsLines("\"TutorialPart\""), 2u);
  EXPECT_EQ(flow().viewControllerStack().size(), 2u);  // the tutorial was replaced
}

}  // namespace
