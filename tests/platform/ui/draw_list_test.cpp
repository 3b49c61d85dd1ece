// What the canvas hands the renderer: pixels, colours with group alpha, rich-text runs,
// clipping by masks; hidden parts are left out.
#include "platform/ui/graphic.h"

#include "platform/render/image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;
using platform::UiDrawItem;
using platform::Vec2;
using platform::Vec4;

TEST(RichText, SplitsBoldRuns) {
  // The expected runs in order, each with its text stripped of tags and its bold flag.
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, bool>> runs;
  };
  // Bold tags nest: in the second case the first closing tag ends just the inner pair, so d is
  // still bold and joins b and c in one run. A closing tag with no open one and tags other than b
  // stay in the text as written. An unclosed tag is bold to the end, and an empty text gives no
  // runs.
  for (const auto& c : std::vector<Case>{
           {"Size: <b>120 cm</b>", {{"Size: ", false}, {"120 cm", true}}},
           {"a<b>b<b>c</b>d</b>e", {{"a", false}, {"bcd", true}, {"e", false}}},
           {"stray </b> and <i>x</i>", {{"stray </b> and <i>x</i>", false}}},
           {"<b>open", {{"open", true}}},
           {"", {}},
       }) {
    const auto runs = platform::Text::ParseRichText(c.text);
    // The count must match before the loop, which indexes the expected runs by the actual ones.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
      EXPECT_EQ(runs[i].bold, c.runs[i].second) << c.text;
    }
  }
}

class DrawListTest : public uitest::UiFixture {};

// A screenshot shown on a raw image keeps its pixels, opaque, rows in the same order.
TEST(RawImage, ShowsACapturedPicture) {
  platform::RgbImage picture(2, 1);
  // The picture has three bytes a pixel and the texture four, so the two pixels grow from 6 bytes
  // to 8 with an alpha of 255 after each.
  picture.rgb = {10, 20, 30, 40, 50, 60};
  const auto tex = platform::RawImage::FromPicture(picture);
  EXPECT_EQ(tex->width, 2);
  EXPECT_EQ(tex->height, 1);
  EXPECT_EQ(tex->rgba, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
}

TEST_F(DrawListTest, ItemsInPixelsInSceneOrder) {
  // The panel covers the lower half of the canvas, 540 x 480 units, and its group halves the alpha
  // of everything under it. The inactive child must leave no item, while the button that is merely
  // not interactable still gives one.
  auto* root = Build(uitest::CanvasWith(
      {{{"name", "Panel"},
        {"components",
         {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 0.5}}, {"sizeDelta", {0, 0}}},
          {{"type", "CanvasGroup"}, {"alpha", 0.5}},
          {{"type", "Image"}, {"color", "#ff0000"}}}},
        {"children",
         {{{"name", "Title"},
           {"components",
            {{{"type", "RectTransform"}, {"sizeDelta", {200, 40}}},
             {{"type", "Text"}, {"text", "Hello <b>you</b>"}, {"fontSize", 30}, {"align", "center"}}}}},
          {{"name", "Hidden"},
           {"active", false},
           {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
          {{"name", "Off"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "Image"}},
             {{"type", "Button"}, {"interactable", false}}}}}}}}}));
  const auto& list = ui.BuildDrawList();
  // The panel comes before its children, which follow in their own order: Title, then Off.
  ASSERT_EQ(list.items.size(), 3u);
  const auto& panel = list.items[0];
  ASSERT_EQ(panel.kind, UiDrawItem::Kind::Rect);
  EXPECT_EQ(panel.rect.min, Vec2(0, 0));
  EXPECT_EQ(panel.rect.max, Vec2(1080, 960));
  // The image's own alpha of 1 times the group's 0.5.
  EXPECT_EQ(panel.rect.color, Vec4(1, 0, 0, 0.5f));
  const auto& title = list.items[1];
  ASSERT_EQ(title.kind, UiDrawItem::Kind::Text);
  // The title is centred in the panel at (270, 240) units and is 200 x 40, so it spans 170..370 by
  // 220..260 units. Two pixels a unit make that 340..740 by 440..520, and the font size of 30
  // becomes 60.
  EXPECT_EQ(title.text.min, Vec2(340, 440));
  EXPECT_EQ(title.text.max, Vec2(740, 520));
  EXPECT_EQ(title.text.fontSize, 60.f);
  EXPECT_EQ(title.text.align, platform::TextAlign::Center);
  ASSERT_EQ(title.text.runs.size(), 2u);
  EXPECT_TRUE(title.text.runs[1].bold);
  EXPECT_EQ(title.text.color.w, 0.5f);
  // A control that is not interactable is drawn dimmed.
  EXPECT_LT(list.items[2].rect.color.w, 0.5f);
  // Switching off the parent removes its children's items as well, though their own active state
  // is untouched.
  root->Find("Panel")->SetActive(false);
  EXPECT_TRUE(ui.BuildDrawList().items.empty());
}

// The list is built again every frame over the last one's items: a group that stops a control
// (on the canvas's node or above the canvas) dims it, a text change shows, fewer items shrink it.
TEST_F(DrawListTest, RebuiltListFollowsGroupsTextsAndItemCount) {
  const nlohmann::json button = {
      {"name", "Button"},
      {"components",
       {{{"type", "RectTransform"}}, {{"type", "Image"}, {"color", "#ffffff"}}, {{"type", "Button"}}}}};
  const nlohmann::json label = {
      {"name", "Label"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", "one"}}}}};
  // The outer group sits on a node above the canvas, which is why paths in this test begin with
  // Canvas.
  auto* root = Build({{"name", "Root"},
                      {"components", {{{"type", "CanvasGroup"}}}},
                      {"children", {uitest::CanvasWith({button, label})}}});
  auto* outer = root->GetComponent<platform::CanvasGroup>();
  auto* canvasGroup = root->Find("Canvas")->AddComponent<platform::CanvasGroup>();
  // Builds a new list on each call, so every check sees the group flags as they are at that
  // moment. The button is the canvas's first child, hence item 0.
  const auto buttonAlpha = [&] { return ui.BuildDrawList().items.at(0).rect.color.w; };
  EXPECT_EQ(buttonAlpha(), 1.f);
  outer->interactable = false;
  EXPECT_LT(buttonAlpha(), 1.f);
  outer->interactable = true;
  canvasGroup->interactable = false;
  EXPECT_LT(buttonAlpha(), 1.f);
  canvasGroup->interactable = true;
  // The full alpha must come back once both groups allow the control again; dimming must not pile
  // up from one build to the next.
  EXPECT_EQ(buttonAlpha(), 1.f);

  auto* text = Get<platform::Text>(root, "Canvas/Label");
  // The label held plain text in the earlier builds, so its run must now change in both text and
  // weight.
  text->SetText("<b>two</b>");
  const auto& list = ui.BuildDrawList();
  ASSERT_EQ(list.items.size(), 2u);
  ASSERT_EQ(list.items[1].text.runs.size(), 1u);
  EXPECT_EQ(list.items[1].text.runs[0].text, "two");
  EXPECT_TRUE(list.items[1].text.runs[0].bold);
  // Without the button the label moves from item 1 to item 0, where a rectangle was before. Kind
  // and runs are checked again to show that nothing of the old item is left in that place.
  root->Find("Canvas/Button")->SetActive(false);
  const auto& fewer = ui.BuildDrawList();
  ASSERT_EQ(fewer.items.size(), 1u);
  EXPECT_EQ(fewer.items[0].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(fewer.items[0].text.runs[0].text, "two");
}

}  // namespace
