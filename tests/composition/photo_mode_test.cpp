// Photo mode as the page's picker meets it: a photo the browser could not read is said in the
// app's own dialog and the step stays; on a phone without AR the photo is offered first and the
// wall flow waits for the user's choice instead of running on in the simulated yard.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "composition/photo_mode.h"
#include "platform/photo/photo_request.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/services/localization.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "screens/alert_view_controller.h"
#include "support/played_app.h"
#include "ui/ui_flow_controller.h"

namespace {

// The photo journey's steps up to the find-the-ground step, pictures left out.
void PlayToFindGround(parvel::testing::PlayedApp& played) {
  const auto run =
      parvel::Scenario::Load(parvel::Application::DefaultContentRoot() / "scenarios" / "photo_run.json");
  for (const auto& step : run.steps) {
    if (std::holds_alternative<parvel::PictureStep>(step.action)) continue;
    ASSERT_NO_THROW(played.driver->Run(step)) << step.Describe();
    if (const auto* w = std::get_if<parvel::WaitForStep>(&step.action); w && w->state == "FindGround") return;
  }
  FAIL() << "the journey has no find-the-ground step";
}

parvel::UIFlowController& Flow(parvel::Application& app) {
  for (const auto& g : app.world().GroupNames())
    if (auto* flow = app.world().GroupRoot(g)->GetComponentInChildren<parvel::UIFlowController>())
      return *flow;
  throw std::runtime_error("no flow controller");
}

// One scenario step, as a scenario file would hold it.
void Play(parvel::testing::PlayedApp& played, const nlohmann::json& step) {
  const parvel::Scenario one = parvel::Scenario::Parse({{"name", "step"}, {"steps", {step}}}, "test");
  played.driver->Run(one.steps.at(0));
}

TEST(PhotoMode, APhotoThatCannotBeReadIsSaidInTheAppsDialogAndTheStepStays) {
  parvel::testing::PlayedApp played;
  parvel::Application& app = *played.app;
  // As on a phone without AR: the step holds for the photo instead of running on in the yard.
  app.photoRequest().SetPreferred(true);
  PlayToFindGround(played);
  ASSERT_EQ(played.driver->CurrentStateName(), "FindGround");
  // Said once the screens rest (the step's own entrance may still hold them).
  bool said = false;
  for (int i = 0; i < 200 && !said; ++i) {
    said = app.photoMode().SayRefused("IMG_0042.HEIC", "the browser cannot decode it");
    if (!said) app.RunFrames(1);
  }
  ASSERT_TRUE(said);
  app.RunFrames(45);
  auto* alert = dynamic_cast<parvel::AlertViewController*>(Flow(app).visibleViewController());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->_titleText->text(), app.localization().Translate("PHOTO_UNREADABLE_TITLE"));
  EXPECT_NE(alert->_descriptionText->text().find("IMG_0042.HEIC"), std::string::npos)
      << alert->_descriptionText->text();
  EXPECT_FALSE(app.photoMode().hasPhoto());
  alert->OnDoneButton();
  app.RunFrames(45);
  EXPECT_EQ(played.driver->CurrentStateName(), "FindGround");
}

TEST(PhotoMode, APhoneWithoutArIsOfferedThePhotoFirstAndTheFlowWaitsForItsChoice) {
  parvel::testing::PlayedApp played;
  parvel::Application& app = *played.app;
  app.photoRequest().SetPreferred(true);
  PlayToFindGround(played);
  // The yard's ground is found at once; the flow stays for the user's choice.
  app.RunFrames(90);
  ASSERT_EQ(played.driver->CurrentStateName(), "FindGround");
  platform::Node* first = played.driver->FindNode("BuildWall/Panel/UsePhotoFirst");
  platform::Node* other = played.driver->FindNode("BuildWall/Panel/UsePhoto");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_FALSE(other && other->activeInHierarchy());
  // First of the step's controls (the reading order a screen reader and the Tab key follow),
  // ahead of going on in the yard.
  const platform::UiScreenView view = app.ui().Describe();
  const auto at = [&view](const platform::Node* n) {
    return std::find_if(view.controls.begin(), view.controls.end(),
                        [n](const platform::UiControlView& c) { return c.control->node() == n; });
  };
  platform::Node* confirm = played.driver->FindNode("BuildWall/Panel/Confirm");
  ASSERT_NE(at(first), view.controls.end());
  ASSERT_NE(at(confirm), view.controls.end()) << "the found ground lets the user go on";
  EXPECT_LT(at(first), at(confirm));

  Play(played, {{"do", "tap"}, {"control", "BuildWall/Panel/UsePhotoFirst"}});
  EXPECT_TRUE(app.photoRequest().pending());
  // Going on in the yard instead.
  Play(played, {{"do", "tap"}, {"control", "BuildWall/Panel/Confirm"}});
  Play(played, {{"do", "waitFor"}, {"state", "TutorialPlacePoint"}, {"timeout", 10}});
}

}  // namespace
