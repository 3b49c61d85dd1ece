// Hit testing goes through nested rectangles and the canvas scaler; only active, interactable
// controls that no group forbids are hit, and the topmost graphic decides.
#include "platform/input/touch_input.h"
#include "platform/runtime/subscriptions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;
using platform::Vec2;

json Box(const std::string& name, json rect, json components, json children = json::array()) {
  rect["type"] = "RectTransform";
  components.insert(components.begin(), rect);
  return {{"name", name}, {"components", components}, {"children", children}};
}

class HitTest : public uitest::UiFixture {
 protected:
  // Canvas 540 x 960 units on 1080 x 1920 pixels. Panel: lower-left quarter of the canvas.
  // Button "Go" at panel units (10..110, 10..60), i.e. pixels (20..220, 20..120).
  void SetUp() override {
    root = Build(uitest::CanvasWith({Box(
        "Panel", {{"anchorMin", {0, 0}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {0, 0}}}, json::array(),
        {Box("Go",
             {{"anchorMin", {0, 0}},
              {"anchorMax", {0, 0}},
              {"pivot", {0, 0}},
              {"anchoredPosition", {10, 10}},
              {"sizeDelta", {100, 50}}},
             {{{"type", "Image"}}, {{"type", "Button"}, {"operation", "OnGo"}}},
             {Box("Label", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                  {{{"type", "Text"}, {"text", "Go"}}})})})}));
    go = Get<platform::Button>(root, "Panel/Go");
    subs += go->onClick.Subscribe([this] { ++clicks; });
  }
  platform::Node* root = nullptr;
  platform::Button* go = nullptr;
  int clicks = 0;
  platform::Subscriptions subs;  // last: goes first
};

TEST_F(HitTest, FindsTheControlThroughNestedRectanglesAndTheScaler) {
  EXPECT_EQ(ui.Raycast(Vec2(21, 21)).control, go);
  EXPECT_EQ(ui.Raycast(Vec2(219, 119)).control, go);
  // The label on top takes no touches, so the button still owns its centre.
  EXPECT_EQ(ui.Raycast(Vec2(120, 70)).control, go);
  EXPECT_FALSE(ui.Raycast(Vec2(19, 70)));
  EXPECT_FALSE(ui.Raycast(Vec2(120, 121)));
  Vec2 centre;
  ASSERT_TRUE(ui.ScreenCenterOf(*go->node(), centre));
  EXPECT_EQ(centre, Vec2(120, 70));
  Tap(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, HiddenInactiveOrNotInteractableControlsAreNotHit) {
  const Vec2 p(120, 70);
  go->SetInteractable(false);
  EXPECT_FALSE(ui.IsOverControl(p));
  Tap(p);
  go->SetInteractable(true);
  root->Find("Panel")->SetActive(false);
  EXPECT_FALSE(ui.IsOverControl(p));
  Tap(p);
  root->Find("Panel")->SetActive(true);
  go->SetEnabled(false);
  EXPECT_FALSE(ui.IsOverControl(p));
  go->SetEnabled(true);
  auto* group = root->Find("Panel")->AddComponent<platform::CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(ui.IsOverControl(p));
  group->interactable = true;
  group->blocksRaycasts = false;
  EXPECT_FALSE(ui.Raycast(p));
  EXPECT_EQ(clicks, 0);
  group->blocksRaycasts = true;
  EXPECT_TRUE(ui.IsOverControl(p));
}

TEST_F(HitTest, TopmostGraphicWinsAndCoversWhatLiesBelow) {
  // A later sibling panel over the button with a plain image: it swallows the touch.
  root->AddChild(
      db.BuildTree(Box("Cover", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                       {{{"type", "Image"}, {"color", "#00000080"}}}),
                   "test"));
  const auto hit = ui.Raycast(Vec2(120, 70));
  EXPECT_EQ(hit.node, root->Find("Cover"));
  EXPECT_EQ(hit.control, nullptr);
  EXPECT_FALSE(ui.IsOverControl(Vec2(120, 70)));
  Tap(Vec2(120, 70));
  EXPECT_EQ(clicks, 0);
}

TEST_F(HitTest, ClickNeedsTheFingerToEndOverTheSameControl) {
  ui.PointerDown(3, Vec2(120, 70));
  ui.PointerMove(3, Vec2(400, 400));
  ui.PointerUp(3, Vec2(400, 400));
  EXPECT_EQ(clicks, 0);
  ui.PointerDown(3, Vec2(120, 70));
  ui.PointerMove(3, Vec2(125, 72));
  ui.PointerUp(3, Vec2(125, 72));
  EXPECT_EQ(clicks, 1);
}

// A copy of a live control (a list row made from a shown one) does not call the original's listeners.
TEST_F(HitTest, CopiesOfAControlStartWithoutListeners) {
  platform::Node* copy = world.Instantiate(*go->node(), go->node()->parent());
  copy->SetLocalPosition(platform::Vec3(200, 0, 0));  // beside the original: 420..620 px across
  auto* copied = copy->GetComponent<platform::Button>();
  int copyClicks = 0;
  platform::Subscriptions subs;
  subs += copied->onClick.Subscribe([&] { ++copyClicks; });
  Tap(Vec2(520, 70));
  EXPECT_EQ(copyClicks, 1);
  EXPECT_EQ(clicks, 0);
}

// Fingers of the touch input reach the controls at the next frame, and the touch input learns
// which fingers are over a control, so that scene gestures can leave them out.
TEST_F(HitTest, TouchInputFingersPressControlsAndAreMarkedOverThem) {
  platform::TouchInput touch;
  touch.AttachTo(world);
  ui.FollowTouches(touch);
  touch.Press(1, Vec2(120, 70));    // on the button
  touch.Press(2, Vec2(600, 1500));  // on nothing
  world.Step();
  ASSERT_EQ(touch.GetFingers().size(), 2u);
  const auto free = touch.GetFingers(true, true);
  ASSERT_EQ(free.size(), 1u);
  EXPECT_EQ(free[0].id, 2);
  touch.Release(1);
  touch.Release(2);
  world.Step();
  EXPECT_EQ(clicks, 1);
  // Down and up between two frames still clicks.
  touch.Press(3, Vec2(100, 60));
  touch.Release(3);
  world.Step();
  EXPECT_EQ(clicks, 2);
  ui.Detach();
  touch.Detach();
}

TEST_F(HitTest, SecondCanvasWithHigherSortingOrderIsOnTop) {
  json top =
      uitest::CanvasWith({Box("Full", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                              {{{"type", "Image"}}, {{"type", "Button"}}})});
  top["components"][0]["sortingOrder"] = 5;
  platform::Node* other = Build(top, "Top");
  EXPECT_EQ(ui.Raycast(Vec2(120, 70)).control, other->Find("Full")->GetComponent<platform::Button>());
  other->GetComponent<platform::Canvas>()->SetSortingOrder(-1);
  EXPECT_EQ(ui.Raycast(Vec2(120, 70)).control, go);
}

// What a screen reader and the page's overlay are told: each control a tap reaches, with its
// label and where it is drawn, and the screen's title; a control under a dialog is not there.
TEST_F(HitTest, DescribeListsTheReachableControlsWithLabelsAndTheTitle) {
  root->AddChild(db.BuildTree(
      Box("Form", {{"anchorMin", {0.5, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}, json::array(),
          {Box("Title", {{"anchorMin", {0, 0.9}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
               {{{"type", "Text"}, {"text", "Your <b>request</b>"}}}),
           Box("Mail", {{"anchorMin", {0, 0.5}}, {"anchorMax", {1, 0.6}}, {"sizeDelta", {0, 0}}},
               {{{"type", "Image"}},
                {{"type", "InputField"}, {"placeholder", "Mail/Hint"}, {"contentType", "email"}}},
               {Box("Hint", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                    {{{"type", "Text"}, {"text", "E-mail"}}})}),
           Box("Icon", {{"anchorMin", {0, 0}}, {"anchorMax", {0.2, 0.1}}, {"sizeDelta", {0, 0}}},
               {{{"type", "Image"}}, {{"type", "Toggle"}}})}),
      "test"));
  auto view = ui.Describe();
  EXPECT_EQ(view.title, "Your request");
  ASSERT_EQ(view.controls.size(), 3u);
  EXPECT_EQ(view.controls[0].control, go);
  EXPECT_EQ(view.controls[0].kind, platform::UiControlView::Kind::Button);
  EXPECT_EQ(view.controls[0].label, "Go");
  EXPECT_EQ(view.controls[0].pixels.min, Vec2(20, 20));
  EXPECT_EQ(view.controls[0].pixels.max, Vec2(220, 120));
  EXPECT_EQ(view.controls[1].kind, platform::UiControlView::Kind::Field);
  EXPECT_EQ(view.controls[1].label, "E-mail") << "an empty field is named by its placeholder";
  EXPECT_EQ(view.controls[2].kind, platform::UiControlView::Kind::Toggle);
  EXPECT_EQ(view.controls[2].label, "Icon") << "without a text, by its name";

  // A dialog over the lower left takes the button away; the form's controls stay.
  root->AddChild(
      db.BuildTree(Box("Dialog", {{"anchorMin", {0, 0}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {0, 0}}},
                       {{{"type", "Image"}, {"color", "#00000080"}}}),
                   "test"));
  view = ui.Describe();
  ASSERT_EQ(view.controls.size(), 2u);
  EXPECT_EQ(view.controls[0].kind, platform::UiControlView::Kind::Field);
  root->Find("Form/Mail")->SetActive(false);
  EXPECT_EQ(ui.Describe().controls.size(), 1u) << "a hidden field is gone";
}

}  // namespace
