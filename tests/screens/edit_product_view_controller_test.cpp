// The edit screen: size read-outs, the rows per family, the depth slider, editing a wall point
// and the once-per-run hints; and the labelled slider cell.
#include <gtest/gtest.h>

#include "ar/wall_renderer.h"
#include "platform/content/asset_database.h"
#include "platform/input/touch_input.h"
#include "screens/edit_product_view_controller.h"
#include "screens/label_slider_view.h"
#include "screens/screens_app.h"

namespace {

using parvel::EditProductViewController;
using A = parvel::UIViewControllerAnimation;
using platform::Vec3;

class EditScreen : public parvel::testing::ScreensApp {
 protected:
  // The product of a family placed on a 4 m wall, and the edit screen over the menu.
  EditProductViewController* Open(int family) {
    FindGround();
    auto& r = *wall().wallInstance();
    r.firstPoint()->SetPosition({-2.f, 0.f, 7.7f});
    r.secondPoint()->SetPosition({2.f, 0.f, 7.7f});
    r.UpdateWall();
    products().SetSelectedFamilyIdx(family);
    products().SetSelectedProductIdx(0);
    products().PlaceProductOnWallAuto(2.5f);
    auto* s = dynamic_cast<EditProductViewController*>(
        flow().LoadViewController(&app->assets().Template("ui/EditProduct")));
    flow().PushViewController(s, A::hideUp(), A::showFromBottom());
    Settle();
    return s;
  }
};

TEST_F(EditScreen, ReadOutsInWholeCentimetres) {
  const struct {
    float metres;
    const char* shown;
  } cases[] = {{2.344f, "234 cm"}, {2.346f, "235 cm"}, {3.f, "300 cm"}};
  EditProductViewController* s = Open(2);
  ASSERT_LE(products().MinSize().x, 2.3f);
  ASSERT_GE(products().MaxSize().x, 3.f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metres);
    const Vec3 size = products().size();
    const Vec3 scale = products().scale();
    products().SetScale({scale.x * c.metres / size.x, scale.y, scale.z});
    Run(0.05);
    EXPECT_EQ(s->_textValueWidth->text(), c.shown);
  }
}

TEST_F(EditScreen, RowsAndDepthSliderFollowTheFamily) {
  const struct {
    int family;
    bool height, depth, sidePanel;
  } cases[] = {{0, true, false, false}, {1, false, true, true}, {2, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    EditProductViewController* s = Open(c.family);
    Run(14.0);  // past the first-run hints, which hide the side panel for a while
    EXPECT_EQ(s->_dimensionHeigth->activeSelf(), c.height);
    EXPECT_TRUE(s->_dimensionWidth->activeSelf());
    EXPECT_EQ(s->_dimensionDepth->activeSelf(), c.depth);
    EXPECT_EQ(s->_whiteBox->activeSelf(), c.sidePanel);
    if (c.depth) {
      EXPECT_FLOAT_EQ(s->_depthSlider->minValue(), products().MinSize().z);
      EXPECT_FLOAT_EQ(s->_depthSlider->maxValue(), products().MaxSize().z);
      // The slider works in metres of depth, the product keeps a scale factor.
      const float want = (products().MinSize().z + products().MaxSize().z) / 2.f;
      s->_depthSlider->SetValue(want);
      EXPECT_FLOAT_EQ(products().scale().z, want / products().DefaultDepth());
    }
    flow().PopToRootViewController(A::hideDown(), A::showFromTop());
    Settle();
  }
}

// A wall-point edit keeps the product's place along the wall; lifting the finger ends it and
// brings the buttons back on the next frame.
TEST_F(EditScreen, EditingAWallPointKeepsTheProductsPlace) {
  EditProductViewController* s = Open(1);
  EXPECT_EQ(StateName(), "EditProduct");
  products().SetPosition(products().position() + Vec3(1.f, 0.f, 0.f));  // 3 m from the first point
  app->touch().Press(0, {900.f, 600.f});
  s->OnEditSecondWallPoint();
  EXPECT_EQ(StateName(), "EditSecondWallPoint");
  EXPECT_NEAR(s->horizontalProductPosition(), 0.75f, 1e-3f);
  EXPECT_FALSE(s->_doneEditButton->node()->activeSelf());
  EXPECT_FALSE(s->_secondPointButtonRectTransform->activeSelf());
  // The second point twice as far from the first: the product stays at three quarters.
  wall().wallInstance()->secondPoint()->SetPosition({6.f, 0.f, 7.7f});
  s->HandleWallPointsChanged(wall().firstPointPosition(), wall().secondPointPosition());
  EXPECT_NEAR(products().position().x, 4.f, 1e-3f);
  Run(0.1);
  EXPECT_TRUE(s->isEditingWallPoints());
  EXPECT_FALSE(s->_wallPointsHint->activeSelf());
  app->touch().Release(0);
  Run(0.05);
  EXPECT_FALSE(s->isEditingWallPoints());
  EXPECT_EQ(StateName(), "EditProduct");
  EXPECT_TRUE(s->_doneEditButton->node()->activeSelf());
  EXPECT_TRUE(s->_firstPointButtonRectTransform->activeSelf());
  // The words that say what the point buttons do come back with them.
  EXPECT_TRUE(s->_wallPointsHint->activeSelf());
}

// Through the first-time hints, the depth hint shows only while the depth slider is on the
// screen.
TEST_F(EditScreen, TheDepthHintShowsOnlyWithTheSlider) {
  EditProductViewController* s = Open(1);
  int shown = 0;
  for (int i = 0; i < 140; ++i) {
    if (s->_sideSliderHint->activeInHierarchy()) {
      ++shown;
      EXPECT_TRUE(s->_depthSlider->node()->activeInHierarchy()) << "at " << i * 0.1 << " s";
    }
    Run(0.1);
  }
  EXPECT_GT(shown, 0);
}

// The hint sequence plays on the first appearance of the run only.
TEST_F(EditScreen, HintsPlayOncePerRun) {
  EditProductViewController* s = Open(1);
  EXPECT_TRUE(s->hintSeen());
  EXPECT_TRUE(s->_sideSliderHint->activeSelf());
  Run(1.0);
  EXPECT_TRUE(s->_hintScale->activeSelf());
  Run(12.5);
  EXPECT_FALSE(s->_hintBack->activeSelf());
  flow().PopToRootViewController(A::hideDown(), A::showFromTop());
  Settle();
  auto* again = dynamic_cast<EditProductViewController*>(
      flow().LoadViewController(&app->assets().Template("ui/EditProduct")));
  flow().PushViewController(again, A::hideUp(), A::showFromBottom());
  Settle();
  Run(1.0);
  EXPECT_FALSE(again->_sideSliderHint->activeSelf());
  EXPECT_FALSE(again->_hintScale->activeSelf());
}

TEST(LabelSliderView, TitleAndLabel) {
  EXPECT_EQ(parvel::LabelSliderView::Compose("Arms", ""), "Arms");
  EXPECT_EQ(parvel::LabelSliderView::Compose("Arms", "40 %"), "Arms | 40 %");
}

}  // namespace
