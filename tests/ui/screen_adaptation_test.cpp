#include "ui/screen_adaptation.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_fixture.h"

namespace {

using nlohmann::json;
using platform::Vec2;

class ScreenAdaptation : public uitest::UiFixture {
 protected:
  ScreenAdaptation() { parvel::RegisterScreenAdaptationTypes(db); }
  // A canvas with reference height 1334, an iPad scaler on it, and a bottom panel with margins.
  platform::Node* Make(platform::Screen s) {
    screen = s;
    return Build({{"name", "Canvas"},
                  {"components",
                   {{{"type", "Canvas"}},
                    {{"type", "CanvasScaler"}, {"referenceResolution", {750, 1334}}},
                    {{"type", "IpadCanvasScaler"}, {"_ipadScaleRatio", 0.5}}}},
                  {"children",
                   {{{"name", "Panel"},
                     {"components",
                      {{{"type", "RectTransform"},
                        {"anchorMin", {0, 0}},
                        {"anchorMax", {1, 0}},
                        {"offsetMin", {20, 0}},
                        {"offsetMax", {-20, 300}}},
                       {{"type", "SafeAreaPaddingUtil"}}}}}}}});
  }
};

TEST_F(ScreenAdaptation, BottomInsetFollowsTheSafeAreaInCanvasUnits) {
  struct Case {
    float safeY;
    float inset;
  };
  for (const auto& c : {Case{60.f, 40.02f}, Case{0.f, 0.f}}) {
    platform::Screen s(1000, 2000, "iPhone");
    s.SetSafeArea({0.f, c.safeY, 1000.f, 2000.f - c.safeY});
    platform::Node* root = Make(s);
    world.Step();
    auto* rect = Get<platform::RectTransform>(root, "Panel");
    EXPECT_NEAR(rect->offsetMin().y, c.inset, 1e-3) << c.safeY;
    // The left margin and the top edge stay.
    EXPECT_NEAR(rect->offsetMin().x, 20.f, 1e-4);
    EXPECT_NEAR(rect->offsetMax().x, -20.f, 1e-4);
    EXPECT_NEAR(rect->offsetMax().y, 300.f, 1e-4);
    world.Release(root);
    world.Step();
  }
}

TEST_F(ScreenAdaptation, OnlyIpadsTakeTheirScreenAsReference) {
  platform::Node* phone = Make(platform::Screen(1080, 1920, "iPhone13,2"));
  EXPECT_EQ(phone->GetComponent<platform::CanvasScaler>()->referenceResolution(), Vec2(750, 1334));
  world.Release(phone);
  world.Step();
  platform::Node* ipad = Make(platform::Screen(1668, 2388, "iPad8,1"));
  EXPECT_EQ(ipad->GetComponent<platform::CanvasScaler>()->referenceResolution(), Vec2(834, 1194));
}

}  // namespace
