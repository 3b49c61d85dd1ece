// The photo marking screen as fingers use it: marks tapped at photo pixels through the screen's
// own mapping, held on their pixels while the photo is pinched, dragged and taken back; marks
// and widths that make no wall refused on the screen while the step stays.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "composition/photo_mode.h"
#include "platform/input/touch_input.h"
#include "platform/scene/node.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "screens/photo_marks_view.h"
#include "support/played_app.h"

namespace {

using glm::dvec2;
using platform::Vec2;

// Each test starts on the marking screen, reached by replaying the photo run rather than by
// building the view alone, so taps pass through the whole app. A fatal failure in SetUp keeps the
// test body from running, so the tests can use view without checking it.
class PhotoMarksScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto run =
        parvel::Scenario::Load(parvel::Application::DefaultContentRoot() / "scenarios" / "photo_run.json");
    // Runs the steps up to and including the first waitFor on PhotoMarks, then stops, so no later
    // step of the run touches the marks. Picture steps are passed over.
    for (const auto& step : run.steps) {
      if (std::holds_alternative<parvel::PictureStep>(step.action)) continue;
      ASSERT_NO_THROW(played.driver->Run(step)) << step.Describe();
      if (const auto* w = std::get_if<parvel::WaitForStep>(&step.action); w && w->state == "PhotoMarks")
        break;
    }
    played.app->RunFrames(25);
    ASSERT_EQ(played.driver->CurrentStateName(), "PhotoMarks");
    view = Find("PhotoMarks/Photo")->GetComponent<parvel::PhotoMarksView>();
    ASSERT_NE(view, nullptr);
  }
  platform::Node* Find(const std::string& path) { return played.driver->FindNode(path); }
  void Frame() { played.app->RunFrames(1); }
  // A frame runs while the finger is down and another after it lifts, so the app meets the press
  // and the release in separate frames.
  void Tap(Vec2 pixel) {
    played.app->touch().Press(0, pixel);
    Frame();
    played.app->touch().Release(0);
    Frame();
  }
  // The path must name an existing node. A failed ASSERT here leaves only this helper; the calling
  // test carries on.
  void TapControl(const std::string& path) {
    Vec2 c;
    ASSERT_TRUE(played.app->ui().ScreenCenterOf(*Find(path), c)) << path;
    Tap(c);
  }
  // Each pixel is mapped just before its tap, so this also works on a zoomed or panned photo. The
  // order of taps is the order of view->marks().
  void TapMarks(const std::array<dvec2, 4>& marks) {
    for (const dvec2& p : marks) Tap(view->PhotoToScreen(p));
  }
  std::string Message() {
    return Find("PhotoMarks/Panel/Message")->GetComponent<platform::Text>()->plainText();
  }
  // The tap only gives the field its focus; the text is then set directly, replacing what an
  // earlier case left, and deactivating the field ends the edit.
  void TypeWidth(const std::string& text) {
    auto* field = Find("PhotoMarks/Panel/Width")->GetComponent<platform::InputField>();
    TapControl("PhotoMarks/Panel/Width");
    ASSERT_TRUE(field->isFocused());
    field->SetText(text);
    field->DeactivateInputField();
    Frame();
  }

  parvel::testing::PlayedApp played;
  // Not owned: it points into the app held by played.
  parvel::PhotoMarksView* view = nullptr;
};

// Photo pixels with y running down, in order round the wall: bottom left, bottom right, top right,
// top left.
const std::array<dvec2, 4> kHouse = {dvec2(127, 1210), dvec2(1039, 1201), dvec2(1033, 692), dvec2(145, 671)};

TEST_F(PhotoMarksScreen, MarksStayOnTheirPhotoPixelsWhileThePhotoMovesAndHandlesDrag) {
  TapMarks(kHouse);
  ASSERT_EQ(view->marks().size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_LT(glm::distance(view->marks()[i], kHouse[i]), 1.0) << "mark " << i + 1;

  // Two fingers spread about the wall's middle: the photo zooms in, the marks keep their pixels.
  const Vec2 centre = view->PhotoToScreen({590, 950});
  // Taken before the pinch, to show later that the photo moved; without that, unchanged marks
  // would prove nothing.
  const Vec2 before = view->PhotoToScreen(kHouse[2]);
  auto& touch = played.app->touch();
  touch.Press(0, centre - Vec2(100, 0));
  touch.Press(1, centre + Vec2(100, 0));
  Frame();
  // The fingers start 200 apart and each moves out 5 per step, so after ten steps they are 300
  // apart: 300 / 200 gives the zoom of 1.5 expected below.
  for (int i = 1; i <= 10; ++i) {
    touch.Move(0, centre - Vec2(100 + 5 * i, 0));
    touch.Move(1, centre + Vec2(100 + 5 * i, 0));
    Frame();
  }
  touch.Release(0);
  touch.Release(1);
  Frame();
  EXPECT_NEAR(view->viewport().zoom(), 1.5, 0.05);
  EXPECT_GT(glm::distance(view->PhotoToScreen(kHouse[2]), before), 20.f) << "the photo did not move";
  for (size_t i = 0; i < 4; ++i)
    EXPECT_LT(glm::distance(view->marks()[i], kHouse[i]), 1.0) << "mark " << i + 1;
  // The pinch's centre keeps its photo row; across, the photo stays centred while it is narrower
  // than the screen.
  EXPECT_NEAR(view->ScreenToPhoto(centre).y, 950.0, 0.5);

  // A handle dragged lands on the photo pixel under the finger; the magnifier shows meanwhile.
  const dvec2 moved(1020, 700);
  // Both ends are mapped after the pinch, at the new zoom, and the drag must leave the photo still
  // for the mark to end on the wanted pixel.
  const Vec2 from = view->PhotoToScreen(kHouse[2]), to = view->PhotoToScreen(moved);
  touch.Press(0, from);
  Frame();
  for (int i = 1; i <= 8; ++i) {
    // The float division makes the last step 8 / 8 = 1, so the finger ends exactly on the target.
    touch.Move(0, from + (to - from) * (i / 8.f));
    Frame();
  }
  EXPECT_TRUE(view->magnifierShown());
  touch.Release(0);
  Frame();
  EXPECT_FALSE(view->magnifierShown());
  EXPECT_LT(glm::distance(view->marks()[2], moved), 1.0);
  EXPECT_LT(glm::distance(view->marks()[1], kHouse[1]), 1.0) << "another mark moved";

  // Undo takes back the last mark; a tap places it again.
  TapControl("PhotoMarks/Panel/Undo");
  ASSERT_EQ(view->marks().size(), 3u);
  // Three marks are not enough to confirm.
  EXPECT_FALSE(Find("PhotoMarks/Panel/Confirm")->GetComponent<platform::Button>()->IsInteractable());
  Tap(view->PhotoToScreen(kHouse[3]));
  EXPECT_EQ(view->marks().size(), 4u);
}

TEST_F(PhotoMarksScreen, ARefusalIsShownAndTheStepStays) {
  // The shown text is a fragment looked for anywhere in the message; what only names the case in a
  // failure.
  struct Case {
    const char* what;
    std::array<dvec2, 4> marks;
    std::string width;
    const char* shown;
  };
  // Each case spoils one thing and keeps the rest valid. The close pair, (1039, 1201) and (1040,
  // 1205), is about 4 pixels apart; the crossing case swaps the two top corners, so the left and
  // right sides cut each other.
  const std::vector<Case> cases = {
      {"no width typed", kHouse, "", "Type the width"},
      {"a width that is no number", kHouse, "4,5 m", "Type the width"},
      {"a width out of range", kHouse, "3", "10 to 5000 cm"},
      {"two marks on one spot",
       {kHouse[0], kHouse[1], dvec2(1040, 1205), kHouse[3]},
       "450",
       "lie almost on each other"},
      {"crossing marks", {kHouse[0], kHouse[1], kHouse[3], kHouse[2]}, "450", "no wall"},
  };
  for (const Case& c : cases) {
    // All cases share one screen, so the marks of the case before must go first, or the new taps
    // would meet four marks already placed.
    view->ClearMarks();
    TapMarks(c.marks);
    TypeWidth(c.width);
    TapControl("PhotoMarks/Panel/Confirm");
    EXPECT_NE(Message().find(c.shown), std::string::npos) << c.what << ": " << Message();
    EXPECT_EQ(played.driver->CurrentStateName(), "PhotoMarks") << c.what;
    // The facing dial lies under the PhotoMarks node, so the state's name alone might not tell a
    // refused wall from an accepted one.
    EXPECT_FALSE(Find("PhotoMarks/Facing")->activeInHierarchy()) << c.what;
    EXPECT_FALSE(played.app->photoMode().active()) << c.what;
  }
  // Mended, the wall stands: the height measured shows, and the dial asks for the facing.
  view->ClearMarks();
  TapMarks(kHouse);
  TypeWidth("450");
  TapControl("PhotoMarks/Panel/Confirm");
  ASSERT_TRUE(Find("PhotoMarks/Facing")->activeInHierarchy()) << Message();
  EXPECT_TRUE(played.app->photoMode().active());
  const std::string height = Find("PhotoMarks/Top/Step")->GetComponent<platform::Text>()->plainText();
  EXPECT_NE(height.find(" cm high"), std::string::npos) << height;
  // Nobody has turned the dial yet: due south is where it starts.
  EXPECT_EQ(Find("PhotoMarks/Facing/Value")->GetComponent<platform::Text>()->plainText(), "S · 180°");
}

}  // namespace

namespace {

// Ends in a comma because further steps must follow; alone it would not make a valid JSON list.
const char* const kFromTheMenu = R"(
    {"do": "waitFor", "state": "MainMenu"}, {"do": "wait", "seconds": 0.6},
    {"do": "tap", "control": "MainMenu/UsePhoto"},
    {"do": "photo", "file": "photos/house.jpg"},
    {"do": "waitFor", "state": "PhotoMarks"}, {"do": "wait", "seconds": 0.5},)";

// Takes the bare, comma-separated steps and wraps them in the list; malformed JSON throws here,
// before anything is played.
parvel::Scenario Steps(const std::string& steps) {
  return parvel::Scenario::Parse(nlohmann::json::parse("{\"steps\": [" + steps + "]}"), "menu photo");
}

TEST(PhotoMarksFromTheMenu, TheWallFlowFollowsTheMarksWithTheFacingSet) {
  parvel::testing::PlayedApp played;
  // The points are those of kHouse, flattened to x, y pairs. The facing of 200 differs from the
  // dial's starting 180, so finding it in photo mode afterwards shows that the step set it.
  const auto run = Steps(std::string(kFromTheMenu) + R"(
    {"do": "marks", "points": [127, 1210, 1039, 1201, 1033, 692, 145, 671], "width": 450, "confirm": true,
     "facing": 200, "done": true},
    {"do": "waitFor", "state": "TutorialPlacePoint", "timeout": 20})");
  const parvel::SessionResult r = played.driver->Play(run);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_FLOAT_EQ(played.app->photoMode().facing(), 200.f);
  EXPECT_TRUE(played.app->photoMode().active());
}

TEST(PhotoMarksFromTheMenu, BackBeforeAnyMarkReturnsToTheMenuWithoutTheFlowsBars) {
  parvel::testing::PlayedApp played;
  // With no mark to take back, Undo leaves the screen for the menu.
  const auto run = Steps(std::string(kFromTheMenu) + R"(
    {"do": "tap", "control": "PhotoMarks/Panel/Undo"},
    {"do": "waitFor", "state": "MainMenu"}, {"do": "wait", "seconds": 0.6},
    {"do": "expect", "control": "Overlay/Brand", "visible": false})");
  const parvel::SessionResult r = played.driver->Play(run);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(played.app->photoMode().active());
}

}  // namespace
