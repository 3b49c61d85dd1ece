// Sliders, toggles and input fields: values, events, and touches through the toolkit.
#include "platform/runtime/subscriptions.h"
#include "platform/ui/selectable.h"

#include <vector>

#include "platform/ui/graphic.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;
using platform::Vec2;

// The range and the rounding mode are applied before `set`, and value() must then equal `expected`
// exactly, without a tolerance.
struct SliderCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

// The value is kept inside the range and rounded in whole-number mode.
TEST(Slider, ClampsAndRoundsToWholeNumbers) {
  // Whole-number mode rounds to the nearest value: 59.5 gives 60 and 59.4 gives 59. Values outside
  // the range stop at its ends, so 0 becomes 1 and 400 becomes 366. NAN must land on the minimum;
  // it compares unequal to everything, so one that got through would fail the check.
  for (const auto& c : {SliderCase{1, 366, true, 0.f, 1.f}, SliderCase{1, 366, true, 400.f, 366.f},
                        SliderCase{1, 1440, true, 59.5f, 60.f}, SliderCase{1, 1440, true, 59.4f, 59.f},
                        SliderCase{0, 1, false, 0.25f, 0.25f}, SliderCase{0, 1, false, -2.f, 0.f},
                        SliderCase{0, 1, false, NAN, 0.f}}) {
    platform::Slider s;
    s.SetMinValue(c.min);
    s.SetMaxValue(c.max);
    s.SetWholeNumbers(c.whole);
    s.SetValue(c.set);
    EXPECT_EQ(s.value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
  }
}

TEST(Slider, RaisesOnlyWhenTheValueChangesAndWhenTheRangeMovesIt) {
  platform::Slider s;
  // The range is widened before subscribing, so an event from this call could not end up in
  // `seen`.
  s.SetMaxValue(10);
  std::vector<float> seen;
  // Declared after the slider and the vector, so it is destroyed before both of them.
  platform::Subscriptions subs;
  subs += s.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
  s.SetValue(4);
  s.SetValue(4);
  s.SetValue(20);  // clamped to 10
  s.SetValue(11);  // still 10: no event
  // The silent change leaves no entry, but it sets up the next step: the value 2 lies above the
  // new maximum of 1, so shrinking the range has to move it to 1 and raise that.
  s.SetValueWithoutNotify(2);
  s.SetMaxValue(1);  // the range moves the value
  EXPECT_EQ(seen, (std::vector<float>{4, 10, 1}));
  EXPECT_EQ(s.normalizedValue(), 1.f);
}

TEST(Toggle, RaisesOnChangeOnlyAndShowsItsCheckMark) {
  platform::Node n("T"), check("Check");
  auto* t = n.AddComponent<platform::Toggle>();
  // The toggle shows and hides this node by switching its active state; it raises nothing on the
  // node itself.
  t->graphic = &check;
  std::vector<bool> seen;
  platform::Subscriptions subs;
  subs += t->onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
  t->SetIsOn(true);
  t->SetIsOn(true);
  EXPECT_TRUE(check.activeSelf());
  // The silent setter skips the event but still updates the check mark. Since the toggle is really
  // off afterwards, the next SetIsOn(true) counts as a change and gives the second true in the
  // list.
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check.activeSelf());
  t->SetIsOn(true);
  t->SetIsOn(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

// One canvas holds the three controls in separate rows, so the height of a touch decides which of
// them gets it. Touches are in pixels counted from the bottom, twice the canvas units: the tests
// use 1700, 1300 and 900 for the middles of the slider, toggle and field rows.
class ControlsTest : public uitest::UiFixture {
 protected:
  // Full-width rows of the 540 x 960 canvas (2 pixels a unit): slider y 800..900 units,
  // toggle 600..700, field 400..500.
  static json Row(const std::string& name, float y, json components, json children = json::array()) {
    // The rectangle goes in ahead of the row's other components. With the pivot at the lower left,
    // `y` is the row's bottom edge; the anchors span the full width, and the size delta adds
    // nothing to it but makes the row 100 units high.
    components.insert(components.begin(), json{{"type", "RectTransform"},
                                               {"anchorMin", {0, 0}},
                                               {"anchorMax", {1, 0}},
                                               {"pivot", {0, 0}},
                                               {"anchoredPosition", {0, y}},
                                               {"sizeDelta", {0, 100}}});
    return {{"name", name}, {"components", components}, {"children", children}};
  }
  void SetUp() override {
    // Paths such as Slider/Fill start below the canvas node, like those the tests pass to Get and
    // Find. The check mark starts inactive to agree with a toggle that is off, and the fill starts
    // with both horizontal anchors at 0, so it has no width until the slider moves it.
    root = Build(uitest::CanvasWith(
        {Row("Slider", 800,
             {{{"type", "Image"}},
              {{"type", "Slider"},
               {"minValue", 0},
               {"maxValue", 10},
               {"wholeNumbers", true},
               {"fillRect", "Slider/Fill"}}},
             {{{"name", "Fill"},
               {"components",
                {{{"type", "RectTransform"},
                  {"anchorMin", {0, 0}},
                  {"anchorMax", {0, 1}},
                  {"sizeDelta", {0, 0}}}}}}}),
         Row("Toggle", 600, {{{"type", "Image"}}, {{"type", "Toggle"}, {"graphic", "Toggle/Check"}}},
             {{{"name", "Check"}, {"active", false}}}),
         Row("Field", 400,
             {{{"type", "Image"}},
              {{"type", "InputField"},
               {"characterLimit", 5},
               {"textComponent", "Field/Text"},
               {"placeholder", "Field/Hint"}}},
             {{{"name", "Text"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
              {{"name", "Hint"},
               {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", "e-mail"}}}}}})}));
  }
  platform::Node* root = nullptr;
};

TEST_F(ControlsTest, SliderFollowsTheFingerAndMovesItsFill) {
  auto* s = Get<platform::Slider>(root, "Slider");
  std::vector<float> seen;
  platform::Subscriptions subs;
  subs += s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
  // Pressing alone already sets the value: 0.31 of the width is 3.1 on the 0..10 range, rounded to
  // 3. The move to 0.72 gives 7.2, rounded to 7.
  ui.PointerDown(0, Vec2(1080 * 0.31f, 1700));
  ui.PointerMove(0, Vec2(1080 * 0.72f, 1700));
  ui.PointerMove(0, Vec2(2000, 1700));  // beyond the end: clamped
  ui.PointerUp(0, Vec2(2000, 1700));
  EXPECT_EQ(seen, (std::vector<float>{3, 7, 10}));
  // At 10 of 10 the fill's right anchor reaches the end of the slider.
  EXPECT_EQ(Get<platform::RectTransform>(root, "Slider/Fill")->anchorMax().x, 1.f);
}

TEST_F(ControlsTest, ToggleSwitchesOnTap) {
  auto* t = Get<platform::Toggle>(root, "Toggle");
  std::vector<bool> seen;
  platform::Subscriptions subs;
  subs += t->onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
  Tap(Vec2(540, 1300));
  EXPECT_TRUE(root->Find("Toggle/Check")->activeSelf());
  // A tap that wrongly got through here would switch the toggle off, and the last tap would switch
  // it on again. The list would then hold three entries instead of true and false.
  t->SetInteractable(false);
  Tap(Vec2(540, 1300));
  t->SetInteractable(true);
  Tap(Vec2(540, 1300));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, InputFieldEndsEditingWhenTheFingerGoesElsewhere) {
  auto* f = Get<platform::InputField>(root, "Field");
  std::vector<std::string> changed, ended;
  platform::Subscriptions subs;
  subs += f->onValueChanged.Subscribe([&](const std::string& s) { changed.push_back(s); });
  subs += f->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
  f->Type("ignored");  // not focused yet
  Tap(Vec2(540, 900));
  ASSERT_EQ(ui.focusedField(), f);
  // The limit counts characters, not bytes: é takes two bytes in UTF-8 but one place. That leaves
  // three places for the next call, which takes b, c and d and drops e and f.
  f->Type("aé");
  f->Type("bcdef");  // limit of five characters
  EXPECT_EQ(f->text(), "aébcd");
  EXPECT_FALSE(root->Find("Field/Hint")->activeSelf());
  EXPECT_EQ(Get<platform::Text>(root, "Field/Text")->text(), "aébcd");
  f->Backspace();
  EXPECT_TRUE(ended.empty());
  Tap(Vec2(540, 100));  // empty space
  EXPECT_EQ(ended, (std::vector<std::string>{"aébc"}));
  // Typing raises one event per accepted character, even when several arrive in one call. The
  // dropped e and f and the text typed before focus leave no entry, while the backspace adds the
  // last one.
  EXPECT_EQ(changed, (std::vector<std::string>{"a", "aé", "aéb", "aébc", "aébcd", "aébc"}));
  EXPECT_EQ(ui.focusedField(), nullptr);
  // Hiding a focused field ends its editing too.
  Tap(Vec2(540, 900));
  // The first ending came from the tap on empty space, so this one must bring the count to two.
  root->Find("Field")->SetActive(false);
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
