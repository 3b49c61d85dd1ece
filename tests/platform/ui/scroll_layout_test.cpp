// A scrolling list: the layout group stacks rows and sizes the content; dragging scrolls it
// within its extent, a drag that starts on a row's button scrolls instead of clicking, and the
// viewport's mask clips rows and touches.
#include "platform/runtime/subscriptions.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;
using platform::Vec2;

class ScrollListTest : public uitest::UiFixture {
 protected:
  // Viewport: the canvas's lower half (540 x 480 units). Ten rows of 100 units with 10 spacing
  // and 20 padding at top and bottom: content 20 + 10*100 + 9*10 + 20 = 1130 high.
  void SetUp() override {
    json rows = json::array();
    for (int i = 0; i < 10; ++i)
      rows.push_back({{"name", "Row" + std::to_string(i)},
                      {"components",
                       {{{"type", "RectTransform"}, {"sizeDelta", {0, 100}}},
                        {{"type", "Image"}},
                        {{"type", "Button"}}}}});
    rows.push_back({{"name", "Off"}, {"active", false}, {"components", {{{"type", "RectTransform"}}}}});
    root = Build(uitest::CanvasWith({{{"name", "List"},
                                      {"components",
                                       {{{"type", "RectTransform"},
                                         {"anchorMin", {0, 0}},
                                         {"anchorMax", {1, 0.5}},
                                         {"sizeDelta", {0, 0}}},
                                        {{"type", "Image"}},
                                        {{"type", "RectMask"}},
                                        {{"type", "ScrollRect"}, {"content", "List/Content"}}}},
                                      {"children",
                                       {{{"name", "Content"},
                                         {"components",
                                          {{{"type", "RectTransform"},
                                            {"anchorMin", {0, 1}},
                                            {"anchorMax", {1, 1}},
                                            {"pivot", {0.5, 1}},
                                            {"sizeDelta", {0, 0}}},
                                           {{"type", "VerticalLayoutGroup"},
                                            {"padding", {5, 15, 20, 20}},
                                            {"spacing", 10},
                                            {"fitHeight", true}}}},
                                         {"children", rows}}}}}}));
    for (int i = 0; i < 10; ++i)
      subs +=
          Get<platform::Button>(root, "List/Content/Row" + std::to_string(i))->onClick.Subscribe([this, i] {
            clicked.push_back(i);
          });
  }
  platform::RectTransform* Rect(const std::string& path) { return Get<platform::RectTransform>(root, path); }
  platform::Node* root = nullptr;
  std::vector<int> clicked;
  platform::Subscriptions subs;  // last: goes first
};

TEST_F(ScrollListTest, LayoutStacksActiveRowsAndFitsTheContent) {
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(Rect("List/Content")->size().y, 1130);
  const auto row0 = Rect("List/Content/Row0")->CanvasRect();
  const auto row1 = Rect("List/Content/Row1")->CanvasRect();
  EXPECT_FLOAT_EQ(row0.max.y, 480 - 20);
  EXPECT_FLOAT_EQ(row0.min.y, 480 - 120);
  EXPECT_FLOAT_EQ(row1.max.y, 480 - 130);
  EXPECT_FLOAT_EQ(row0.min.x, 5);
  EXPECT_FLOAT_EQ(row0.max.x, 540 - 15);
}

TEST_F(ScrollListTest, DragScrollsWithinTheContentAndCancelsTheClick) {
  auto* scroll = Get<platform::ScrollRect>(root, "List");
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
  // Drag up by 100 units (200 px) starting on a row.
  ui.PointerDown(0, Vec2(540, 800));
  ui.PointerMove(0, Vec2(540, 900));
  ui.PointerMove(0, Vec2(540, 1000));
  ui.PointerUp(0, Vec2(540, 1000));
  EXPECT_TRUE(clicked.empty());
  EXPECT_FLOAT_EQ(Rect("List/Content")->CanvasRect().max.y, 580);
  // Far past the end: the content's bottom meets the viewport's bottom.
  scroll->ScrollBy(Vec2(0, 5000));
  EXPECT_FLOAT_EQ(Rect("List/Content")->CanvasRect().min.y, 0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
  scroll->ScrollBy(Vec2(0, -5000));
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
}

TEST_F(ScrollListTest, MaskClipsTouchesAndDrawing) {
  ui.UpdateLayout();
  // Row 5 lies below the viewport (its top at 480 - 570 units): not hit, drawn clipped.
  const auto row5 = Rect("List/Content/Row5")->CanvasRect();
  ASSERT_LT(row5.max.y, 0.f);
  Tap(Vec2(540, 2 * 480 - 2 * 20 - 50));  // inside row 0
  EXPECT_EQ(clicked, (std::vector<int>{0}));
  const auto& list = ui.BuildDrawList();
  for (const auto& item : list.items) {
    EXPECT_TRUE(item.rect.clipped);
    EXPECT_EQ(item.rect.clipMax, Vec2(1080, 960));
  }
}

}  // namespace
