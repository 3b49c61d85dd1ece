// The driver plays steps against the running app as a finger would: taps reach a control's
// operation, and a control the finger cannot reach fails the step with what was found.
#include "session/session_driver.h"
#include "platform/runtime/subscriptions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "composition/application.h"
#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/selectable.h"
#include "session/picture_source.h"
#include "test_support.h"

namespace {

using nlohmann::json;
using parvel::Scenario;

// Each capture is a new blank-sized 4 by 2 image, with no renderer behind it, which is enough for
// a picture step to have something to write to disk.
class FixedPicture : public parvel::PictureSource {
 public:
  platform::RgbImage Capture() override { return platform::RgbImage(4, 2); }
};

// Runs a real application on a temporary data folder with a driver on top. The members are
// destroyed in reverse order of declaration: the subscriptions, then the driver, then the
// application it refers to, and the folders at the end.
class SessionDriverTest : public ::testing::Test {
 protected:
  // The application is started before the driver is built on it, so a scenario meets a running
  // app. The options are filled by position, so a field added in the middle of ApplicationOptions
  // would shift the values here.
  SessionDriverTest() {
    app = std::make_unique<parvel::Application>(parvel::ApplicationOptions{{}, data.path(), {}, {}, "en"});
    app->Start();
    driver = std::make_unique<parvel::SessionDriver>(*app, out.path(), &pictures);
    // The driver reports a line for a finished step, and the lines are kept in order, so lines[1]
    // belongs to step 2.
    driver->progress = [this](const std::string& line) { lines.push_back(line); };
  }
  // A panel above the app's screens with one button, wired to count its operation.
  platform::Button* AddPanel() {
    // Sorting order 10 lifts this canvas over the app's own screens. With anchors and pivot at (0,
    // 0) and a size of 200 by 100, the button fills the canvas's corner, its centre at (100, 50).
    auto tree = app->assets().BuildTree({{"name", "TestCanvas"},
                                         {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}}}},
                                         {"children",
                                          {{{"name", "Panel"},
                                            {"children",
                                             {{{"name", "Go"},
                                               {"components",
                                                {{{"type", "RectTransform"},
                                                  {"anchorMin", {0, 0}},
                                                  {"anchorMax", {0, 0}},
                                                  {"pivot", {0, 0}},
                                                  {"sizeDelta", {200, 100}}},
                                                 {{"type", "Image"}},
                                                 {{"type", "Button"}, {"operation", "OnGo"}}}}}}}}}}},
                                        "test");
    platform::Node* root = app->world().AttachGroup("Test", std::move(tree));
    auto* go = root->Find("Panel/Go")->GetComponent<platform::Button>();
    // The handler writes to this fixture, so the subscription must end before the fixture's
    // members go; subs holds it for that.
    subs += go->onClick.Subscribe([this] { ++goes; });
    return go;
  }
  // Wraps the bare steps into a whole scenario and plays it to its end or to the first failed
  // step. Parsing comes first, so a malformed step throws before the driver has done anything.
  parvel::SessionResult Play(json steps) {
    return driver->Play(Scenario::Parse({{"name", "t"}, {"steps", std::move(steps)}}, "t.json"));
  }

  parvel::testing::TempFolder data, out;
  // Declared before the driver, which gets only its address and so must not outlive it.
  FixedPicture pictures;
  std::unique_ptr<parvel::Application> app;
  std::unique_ptr<parvel::SessionDriver> driver;
  std::vector<std::string> lines;
  int goes = 0;
  platform::Subscriptions subs;  // last: goes first
};

// The first step waits for the main menu, so the tap comes when the app has settled. The later
// expect step shows that the tap on the test panel did not also act on the menu below and change
// the state.
TEST_F(SessionDriverTest, TapRunsTheControlsOperation) {
  AddPanel();
  const auto r = Play({{{"do", "waitFor"}, {"state", "MainMenu"}},
                       {{"do", "tap"}, {"control", "TestCanvas/Panel/Go"}},
                       {{"do", "expect"}, {"state", "MainMenu"}},
                       {{"do", "picture"}, {"name", "after-tap"}}});
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(goes, 1);
  EXPECT_EQ(r.pictures, 1);
  // The picture's name becomes a PNG file in the frames folder of the output path.
  EXPECT_TRUE(std::filesystem::exists(out.path() / "frames" / "after-tap.png"));
  ASSERT_EQ(lines.size(), 4u);
  // rfind with position 0 matches only at the start of the line, so whatever follows "ok" is left
  // open. The 2 is the step's place counted from one, the 4 the number of steps in the scenario.
  EXPECT_EQ(lines[1].rfind("[2/4] tap control=TestCanvas/Panel/Go: ok", 0), 0u) << lines[1];
}

// Each case puts one obstacle in the finger's way and expects the tap to fail with words that name
// it. The button's operation must not run in any of them.
TEST_F(SessionDriverTest, UnreachableControlsFailTheStep) {
  platform::Button* go = AddPanel();
  struct Case {
    std::function<void()> arrange;
    std::string control;
    std::string found;
  };
  // The panel and the button are reused by all cases, so what one case changes has to be undone
  // before the next.
  platform::Node* panel = go->node()->parent();
  // The paths start at the panel here and at the canvas in the tap test; the driver resolves both.
  // "MainMenu/Header" exists but takes no taps, which is told apart from a path that leads
  // nowhere.
  for (const auto& c : std::vector<Case>{
           {[&] { panel->SetActive(false); }, "Panel/Go", "is hidden"},
           {[&] { go->SetInteractable(false); }, "Panel/Go", "is not interactable"},
           {[] {}, "Panel/Missing", "no control at 'Panel/Missing'"},
           {[] {}, "MainMenu/Header", "is not a control"},
           // The app's screen lies below the test canvas: its button is covered there.
           {[&] {
              // Grown from its corner to 5000 by 5000, the button lies over the centre of the
              // menu's button, and being on the higher canvas it would catch the finger.
              go->node()->GetComponent<platform::RectTransform>()->SetSizeDelta({5000, 5000});
            },
            "MainMenu/Families/Awning", "is covered at its centre by 'Panel/Go'"},
       }) {
    // Undoes the previous case before arranging this one; otherwise a hidden panel, say, would
    // hide the result of the interactable case.
    panel->SetActive(true);
    go->SetInteractable(true);
    go->node()->GetComponent<platform::RectTransform>()->SetSizeDelta({200, 100});
    c.arrange();
    const auto r =
        Play({{{"do", "waitFor"}, {"state", "MainMenu"}}, {{"do", "tap"}, {"control", c.control}}});
    EXPECT_FALSE(r.ok);
    // Failed steps are counted from one, so the tap after waitFor is step 2.
    EXPECT_EQ(r.failedStep, 2);
    EXPECT_NE(r.message.find("step 2 (tap control=" + c.control + ") failed"), std::string::npos)
        << r.message;
    EXPECT_NE(r.message.find(c.found), std::string::npos) << r.message;
  }
  // Checked once after all the cases: a single tap that slipped through would leave the count
  // above zero.
  EXPECT_EQ(goes, 0);
}

// Typing, switching and sliding go through the controls' own events, as the screens hear them.
TEST_F(SessionDriverTest, TypeToggleAndSlideReachTheControls) {
  // Builds a strip as wide as the canvas and 150 high, its lower edge at y. The rows at 600, 800
  // and 1000 end at 750, 950 and 1150, so none covers another's centre and each can be reached.
  auto row = [](const std::string& name, float y, json control, json children = json::array()) {
    return json{{"name", name},
                {"components",
                 {{{"type", "RectTransform"},
                   {"anchorMin", {0, 0}},
                   {"anchorMax", {1, 0}},
                   {"pivot", {0, 0}},
                   {"anchoredPosition", {0, y}},
                   {"sizeDelta", {0, 150}}},
                  {{"type", "Image"}},
                  control}},
                {"children", children}};
  };
  // The input field finds the text it writes to by the path "Mail/Text", so the child's name has
  // to match it.
  auto tree = app->assets().BuildTree(
      {{"name", "Form"},
       {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}}}},
       {"children",
        {row("Mail", 1000, {{"type", "InputField"}, {"textComponent", "Mail/Text"}},
             {{{"name", "Text"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}),
         row("Gdpr", 800, {{"type", "Toggle"}}),
         row("Day", 600, {{"type", "Slider"}, {"minValue", 1}, {"maxValue", 365}, {"wholeNumbers", true}})}}},
      "test");
  platform::Node* root = app->world().AttachGroup("Form", std::move(tree));
  std::vector<std::string> seen;
  // Hides the fixture's subs on purpose of lifetime: the handlers write to the local seen, and
  // being declared after it this object unsubscribes before seen is gone.
  platform::Subscriptions subs;
  subs += root->Find("Mail")->GetComponent<platform::InputField>()->onEndEdit.Subscribe(
      [&](const std::string& t) { seen.push_back("mail:" + t); });
  subs += root->Find("Gdpr")->GetComponent<platform::Toggle>()->onValueChanged.Subscribe(
      [&](bool on) { seen.push_back(on ? "gdpr:on" : "gdpr:off"); });
  subs += root->Find("Day")->GetComponent<platform::Slider>()->onValueChanged.Subscribe(
      [&](float v) { seen.push_back("day:" + std::to_string(static_cast<int>(v))); });
  // The second toggle asks for the state the control already has, so it succeeds without an event.
  // The last step asks for 400 on a slider that ends at 365 and fails instead of being clamped.
  const auto r = Play({{{"do", "type"}, {"control", "Form/Mail"}, {"text", "kim@example.org"}},
                       {{"do", "toggle"}, {"control", "Form/Gdpr"}, {"on", true}},
                       {{"do", "toggle"}, {"control", "Form/Gdpr"}, {"on", true}},
                       {{"do", "slider"}, {"control", "Form/Day"}, {"value", 200}},
                       {{"do", "expect"}, {"control", "Form/Mail"}, {"text", "kim@example.org"}},
                       {{"do", "slider"}, {"control", "Form/Day"}, {"value", 400}}});
  // Three events from six steps: the repeated toggle, the expect and the refused slider value add
  // nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"mail:kim@example.org", "gdpr:on", "day:200"}));
  EXPECT_EQ(r.failedStep, 6);
  EXPECT_NE(r.message.find("runs from 1 to 365, not to 400"), std::string::npos) << r.message;
}

// The same control is checked twice, once with the right text and once with a wrong one, so the
// failure at step 3 comes from the comparison and not from finding the control.
TEST_F(SessionDriverTest, ExpectationsReportWhatTheyFound) {
  const auto r = Play({{{"do", "waitFor"}, {"state", "MainMenu"}},
                       {{"do", "expect"}, {"control", "MainMenu/Families/Awning"}, {"text", "Awnings"}},
                       {{"do", "expect"}, {"control", "MainMenu/Families/Awning"}, {"text", "Pergolas"}}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failedStep, 3);
  EXPECT_NE(r.message.find("shows \"Awnings\", not \"Pergolas\""), std::string::npos) << r.message;
  // A state that is never reached ends the wait at its timeout, and the message gives both the
  // limit and the state the app was really in.
  const auto late = Play({{{"do", "waitFor"}, {"state", "Nowhere"}, {"timeout", 0.5}}});
  EXPECT_NE(late.message.find("not reached within 0.5 s: the state is 'MainMenu'"), std::string::npos)
      << late.message;
}

// A page plays a step an animation frame: Begin, Next, End give what Play gives, and stop at a
// failed step.
TEST_F(SessionDriverTest, StepByStepPlaysAsPlayDoes) {
  const Scenario s = Scenario::Parse({{"name", "t"},
                                      {"steps",
                                       {{{"do", "waitFor"}, {"state", "MainMenu"}},
                                        {{"do", "wait"}, {"frames", 3}},
                                        {{"do", "expect"}, {"state", "Nowhere"}},
                                        {{"do", "wait"}, {"frames", 3}}}}},
                                     "t.json");
  driver->Begin(s);
  // Starts at one because the call that returns false is not counted by the loop. Steps 1 and 2
  // return true and step 3 fails and returns false, which makes three calls; the last wait is
  // never played.
  int nexts = 1;
  while (driver->Next()) ++nexts;
  const parvel::SessionResult r = driver->End();
  EXPECT_EQ(nexts, 3);
  EXPECT_FALSE(r.ok);
  // Only completed steps count as run, so the failed third step leaves 2 here while failedStep is
  // 3.
  EXPECT_EQ(r.stepsRun, 2);
  EXPECT_EQ(r.failedStep, 3);
  EXPECT_EQ(r.frames, app->world().clock().frameCount);
  EXPECT_FALSE(driver->Next()) << "nothing more after the end";
  // And again from the start, with Play.
  const auto again = Play({{{"do", "wait"}, {"frames", 2}}});
  EXPECT_TRUE(again.ok) << again.message;
  EXPECT_EQ(again.stepsRun, 1);
}

// The phone moves smoothly to its pose; gestures run over the frames their time takes.
TEST_F(SessionDriverTest, PhoneMovesAndGesturesTakeTheirTime) {
  // Frames may have passed before the scenario, so only the difference is compared at the end.
  const long long before = app->world().clock().frameCount;
  // lookAt is a point and not a direction: from (1, 1.6, -3) towards (1, 1.6, 5) the phone ends up
  // facing straight along +z.
  const auto r = Play(
      {{{"do", "movePhone"}, {"position", {1, 1.6, -3}}, {"lookAt", {1, 1.6, 5}}, {"seconds", 1}},
       {{"do", "touch"}, {"gesture", "drag"}, {"from", {100, 100}}, {"to", {300, 100}}, {"seconds", 0.4}},
       {{"do", "touch"},
        {"gesture", "pinch"},
        {"center", {540, 960}},
        {"fromSpread", 200},
        {"toSpread", 400},
        {"seconds", 0.2}}});
  ASSERT_TRUE(r.ok) << r.message;
  platform::Node* phone = driver->phone().node();
  EXPECT_NEAR(glm::length(phone->position() - platform::Vec3(1, 1.6f, -3)), 0.f, 1e-4);
  EXPECT_NEAR(glm::dot(phone->forward(), platform::Vec3(0, 0, 1)), 1.f, 1e-4);
  // At 45 frames a second: 45 frames for the move, 1 + 18 + 1 for the drag, 1 + 9 + 1 for the pinch.
  EXPECT_EQ(app->world().clock().frameCount - before, 45 + 20 + 11);
}

}  // namespace

// A share of a headless run is in the summary, with the copy kept of the file.
TEST_F(SessionDriverTest, SharesAreInTheSummary) {
  // The share is made before Play starts and still appears in that run's result.
  auto* sheet = platform::Registry::Get().project().Resolve<platform::ShareSheet>();
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before it is shared.
  std::ofstream(out.path() / "Image.png") << "png";
  sheet->ShareFile(out.path() / "Image.png");
  const auto r = Play({{{"do", "wait"}, {"frames", 1}}});
  ASSERT_EQ(r.shares.size(), 1u);
  // Summary works from the scenario and the result alone, so an empty scenario will do. The kept
  // copy is named in the app's data folder, not in the folder the file was shared from.
  const std::string summary = parvel::SessionDriver::Summary(Scenario{}, r);
  EXPECT_NE(summary.find("Shares: 1\nShared: Image.png (kept as " +
                         (data.path() / "shared" / "1-Image.png").string() + ")\n"),
            std::string::npos)
      << summary;
}
