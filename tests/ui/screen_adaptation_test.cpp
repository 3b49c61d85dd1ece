/*
 * Checks how canvases adapt to the device: a bottom margin that follows the safe area, a reference
 * resolution that changes on iPads, and a fitter that lays a node out inside the safe area. Each
 * case sets the fixture's screen, builds a canvas, reads the resulting rectangles, and releases
 * the canvas before the next one. Expected values are worked out from screen pixels and the canvas
 * scale.
 */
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
    // The screen is replaced before the tree is built, so the components meet the new size and
    // device name from the start.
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
  // The inset is converted by height: 60 px x 1334 / 2000 = 40.02 units. Converting by width would
  // give 60 x 750 / 1000 = 45.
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
    // The canvas is released and the frame ended, so the next case does not run beside it.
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
  // The screen times the ratio, 834 x 1194, made no smaller than the 1334 units of height the
  // screens were laid out in.
  const Vec2 reference = ipad->GetComponent<platform::CanvasScaler>()->referenceResolution();
  // The factor 1334 / 1194 is about 1.117 and applies to both sides, which keeps the iPad's
  // aspect: the width becomes about 931.8.
  EXPECT_NEAR(reference.x, 834.f * 1334.f / 1194.f, 0.01f);
  EXPECT_NEAR(reference.y, 1334.f, 0.01f);
}

// A canvas that expands keeps the whole reference inside it, whatever the screen's aspect; the
// safe-area fitter lays its node out in the screen's safe area, in canvas units.
TEST_F(ScreenAdaptation, ExpandingCanvasAndSafeAreaFitter) {
  // The expected scale is the smaller of width / 1080 and height / 1920. For 1668 x 2388 these are
  // 1.544 and 1.244, so height decides and the canvas is about 1341 x 1920 units.
  const struct {
    int w, h;
    float scale;
  } screens[] = {{1080, 1920, 1.f},
                 {1125, 2436, 1125.f / 1080.f},
                 {1668, 2388, 2388.f / 1920.f},
                 {750, 1334, 750.f / 1080.f}};
  for (const auto& c : screens) {
    SCOPED_TRACE(c.w);
    screen = platform::Screen(c.w, c.h, "Phone");
    // The area starts 100 px above the bottom and is 250 px shorter than the screen, so its top
    // edge lies 150 px below the screen's.
    screen.SetSafeArea({0.f, 100.f, static_cast<float>(c.w), static_cast<float>(c.h) - 250.f});
    platform::Node* root = Build(
        {{"name", "Canvas"},
         {"components",
          {{{"type", "Canvas"}},
           {{"type", "CanvasScaler"}, {"referenceResolution", {1080, 1920}}, {"screenMatchMode", "expand"}}}},
         {"children",
          {{{"name", "Safe"},
            {"components",
             {{{"type", "RectTransform"},
               {"anchorMin", {0, 0}},
               {"anchorMax", {1, 1}},
               {"sizeDelta", {0, 0}}},
              {{"type", "SafeAreaFitter"}}}}}}}});
    world.Step();
    const auto* canvas = root->GetComponent<platform::Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_GE(canvas->size().x, 1080.f - 0.01f);
    EXPECT_GE(canvas->size().y, 1920.f - 0.01f);
    const platform::UiBox box = Get<platform::RectTransform>(root, "Safe")->CanvasRect();
    // The box is in canvas units; multiplying by the scale brings it back to pixels.
    EXPECT_NEAR(box.min.y * c.scale, 100.f, 0.01f);
    EXPECT_NEAR(box.max.y * c.scale, static_cast<float>(c.h) - 150.f, 0.01f);
    EXPECT_NEAR(box.max.x * c.scale, static_cast<float>(c.w), 0.01f);
    world.Release(root);
    world.Step();
  }
}

}  // namespace
