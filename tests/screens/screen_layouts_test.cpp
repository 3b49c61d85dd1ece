// The screens laid out on every device profile, without drawing: the parts of a screen that must
// be seen whole do not cover one another, and the off-screen indicator keeps clear of the tools.
#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "screens/edit_product_view_controller.h"
#include "screens/screens_app.h"

namespace {

using A = parvel::UIViewControllerAnimation;

class ScreenLayouts : public parvel::testing::ScreensApp, public ::testing::WithParamInterface<const char*> {
 protected:
  ScreenLayouts() : ScreensApp(0, 0, "en", std::string("devices.") + GetParam()) {}
  platform::Node* Show(const char* id) {
    auto* s = flow().LoadViewController(&app->assets().Template(id));
    flow().PushViewController(s, A::hideUp(), A::showFromBottom());
    Settle();
    return s->node();
  }
  static platform::UiBox Box(platform::Node* screen, const std::string& path) {
    platform::Node* n = screen->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->GetComponent<platform::RectTransform>()->CanvasRect() : platform::UiBox{};
  }
  static bool Overlap(const platform::UiBox& a, const platform::UiBox& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
           b.min.y < a.max.y - 0.5f;
  }
  // No two of the parts named overlap.
  void ExpectApart(platform::Node* screen, const std::vector<std::string>& parts) {
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(Overlap(Box(screen, parts[i]), Box(screen, parts[j])))
            << screen->name() << ": " << parts[i] << " and " << parts[j];
  }
};

TEST_P(ScreenLayouts, PartsThatMustBeSeenWholeDoNotCoverEachOther) {
  ExpectApart(Show("ui/TutorialIcon"), {"Title", "Icon", "Picture", "Description", "Confirm"});
  ExpectApart(Show("ui/Tutorial"), {"Title", "Picture", "Description", "Confirm"});
  SeeAllTutorials();
  products().SetSelectedFamilyIdx(2);
  products().SetSelectedProductIdx(0);
  ExpectApart(Show("ui/EditProduct"), {"Panel/Width", "Panel/Height", "Panel/Done", "Panel/Help", "SidePanel",
                                       "FirstPoint", "SecondPoint", "WallPointsHint"});
  ExpectApart(Show("ui/EditProduct"), {"SidePanel/Title", "SidePanel/Depth", "SidePanel/Value"});
  ExpectApart(Show("ui/BuildWall"),
              {"Progress", "Panel/Hint", "Panel/Confirm", "Panel/Help", "NarrowWallHint"});
}

// Wherever the indicator goes in its area, it stays off the product screen's tool buttons.
TEST_P(ScreenLayouts, TheOffScreenIndicatorKeepsClearOfTheTools) {
  platform::Node* tab = Show("ui/ProductTab");
  platform::Node* lost = app->world().GroupRoot("ReleaseUI")->Find("Canvas/LostProduct");
  ASSERT_NE(lost, nullptr);
  const platform::UiBox area = Box(lost, "Area");
  const platform::Vec2 indicator =
      lost->Find("Area/Indicator")->GetComponent<platform::RectTransform>()->size();
  // The indicator's centre moves over the whole area.
  const platform::UiBox reach{area.min - indicator * 0.5f, area.max + indicator * 0.5f};
  for (const char* tool : {"Tools/Camera", "Tools/Tool", "Tools/Help"})
    EXPECT_FALSE(Overlap(reach, Box(tab, tool))) << tool;
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScreenLayouts,
                         ::testing::Values("Phone", "PhoneNotch", "PhoneTall", "PhoneSmall", "Tablet"));

}  // namespace
