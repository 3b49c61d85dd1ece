/*
 * Checks the arithmetic that turns anchors, pivot, position, size and offsets into rectangles in
 * canvas units, and the factor that fits a canvas to the screen. The table cases and the nested
 * case are built from JSON on a canvas of 540 x 960 units and compare the corners that
 * CanvasRect() returns. The offset and scaler tests need no canvas and set properties on a lone
 * object. Computed corners and factors are mostly compared with a small tolerance, because they
 * are floats.
 */
#include "platform/ui/rect_transform.h"

#include "platform/ui/canvas.h"
#include "ui_fixture.h"

namespace {

using platform::Vec2;

// `rect` holds just the properties that differ from the defaults; the test adds the component
// type.
struct RectCase {
  const char* what;
  nlohmann::json rect;
  Vec2 min, max;  // expected, canvas units (canvas 540 x 960)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RectCase. It prints the case's name in place of the raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.what;
}

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added.
class RectTransformTest : public uitest::UiFixture, public ::testing::WithParamInterface<RectCase> {};

// The canvas rectangle follows anchors, pivot, anchored position, size delta and offsets.
TEST_P(RectTransformTest, CanvasRect) {
  const auto& c = GetParam();
  nlohmann::json rect = c.rect;
  rect["type"] = "RectTransform";
  auto* root = Build(uitest::CanvasWith({{{"name", "R"}, {"components", {rect}}}}));
  const auto box = Get<platform::RectTransform>(root, "R")->CanvasRect();
  EXPECT_NEAR(box.min.x, c.min.x, 1e-3) << c.what;
  EXPECT_NEAR(box.min.y, c.min.y, 1e-3) << c.what;
  EXPECT_NEAR(box.max.x, c.max.x, 1e-3) << c.what;
  EXPECT_NEAR(box.max.y, c.max.y, 1e-3) << c.what;
}

// The centre of the canvas is (270, 480). The centred box reaches half its size to each side, from
// 220 to 320 across; with the pivot at the lower left, the box starts at 270 + 10 and 480 + 20
// instead. Stretched, the offsets are margins from the canvas edges: 540 - 30 = 510 and 960 - 40 =
// 920. Cases are named by index because test names cannot contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformTest,
    ::testing::Values(
        RectCase{"centred box", {{"sizeDelta", {100, 50}}}, {220, 455}, {320, 505}},
        RectCase{"pivot at lower left, moved",
                 {{"pivot", {0, 0}}, {"anchoredPosition", {10, 20}}, {"sizeDelta", {100, 50}}},
                 {280, 500},
                 {380, 550}},
        RectCase{"stretched with margins",
                 {{"anchorMin", {0, 0}},
                  {"anchorMax", {1, 1}},
                  {"offsetMin", {10, 20}},
                  {"offsetMax", {-30, -40}}},
                 {10, 20},
                 {510, 920}},
        RectCase{"top strip",
                 {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 100}}},
                 {0, 860},
                 {540, 960}}),
    [](const auto& info) { return std::to_string(info.index); });

// Rectangles nest: a child is laid out in its parent's rectangle, and a node's local position and
// scale (what transitions animate) carry its children along.
TEST_F(RectTransformTest, NestsThroughParentsAndLocalTransform) {
  auto* root = Build(uitest::CanvasWith(
      {{{"name", "Panel"},
        {"position", {100, 0, 0}},
        {"scale", {0.5, 0.5, 1}},
        {"components",
         {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
        {"children",
         {{{"name", "Child"},
           {"components",
            {{{"type", "RectTransform"},
              {"anchorMin", {1, 1}},
              {"anchorMax", {1, 1}},
              {"pivot", {1, 1}},
              {"sizeDelta", {200, 100}}}}}}}}}}));
  const auto box = Get<platform::RectTransform>(root, "Panel/Child")->CanvasRect();
  // The panel (540 x 960 centred at 270,480) is moved 100 right and scaled by half about its centre.
  EXPECT_NEAR(box.max.x, 370 + 135, 1e-3);
  EXPECT_NEAR(box.max.y, 480 + 240, 1e-3);
  // The child's upper right corner is pinned to the panel's, at (505, 720). The panel's scale also
  // halves the child's size from 200 x 100 to 100 x 50.
  EXPECT_NEAR(box.min.x, 505 - 100, 1e-3);
  EXPECT_NEAR(box.min.y, 720 - 50, 1e-3);
}

TEST(RectTransform, OffsetsAreAnotherViewOfPositionAndSize) {
  platform::RectTransform rt;
  // An off-centre pivot shares the size unevenly between the two sides, so a mix-up of the shares
  // would show. Setting the upper offset must leave the lower one alone, and the size delta is
  // their difference: -30 - 10 = -40 and -5 - 20 = -25.
  rt.SetPivot(Vec2(0.25f, 0.75f));
  rt.SetOffsetMin(Vec2(10, 20));
  rt.SetOffsetMax(Vec2(-30, -5));
  EXPECT_EQ(rt.offsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vec2(-30, -5));
  EXPECT_EQ(rt.sizeDelta(), Vec2(-40, -25));
}

struct ScaleCase {
  Vec2 screen;
  float match;
  float factor;
};

// Scale with screen size blends width and height geometrically.
TEST(CanvasScaler, ScaleFactorFollowsTheScreen) {
  platform::CanvasScaler s;
  s.SetReferenceResolution(Vec2(1080, 1920));
  // At 2160 x 1920 the width ratio is 2 and the height ratio 1. Match 0 takes the width, match 1
  // the height, and 0.5 gives the square root of 2, about 1.41, where a plain average would give
  // 1.5.
  for (const auto& c :
       {ScaleCase{{1080, 1920}, 0.f, 1.f}, ScaleCase{{540, 960}, 0.5f, 0.5f},
        ScaleCase{{2160, 1920}, 0.f, 2.f}, ScaleCase{{2160, 1920}, 1.f, 1.f},
        ScaleCase{{2160, 1920}, 0.5f, std::sqrt(2.f)}, ScaleCase{{1536, 2048}, 1.f, 2048.f / 1920.f}}) {
    s.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.factor, 1e-4)
        << c.screen.x << "x" << c.screen.y << " m" << c.match;
  }
  // In this mode neither the screen nor the reference resolution set above affects the factor.
  s.SetScaleMode(platform::CanvasScaler::ScaleMode::ConstantPixelSize);
  s.SetConstantScaleFactor(3.f);
  EXPECT_EQ(s.ScaleFactorFor(Vec2(100, 100)), 3.f);
}

}  // namespace
