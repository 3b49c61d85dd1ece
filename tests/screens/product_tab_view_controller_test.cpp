// The product screen: its tabs driven by touches through the frame loop, the tap on the product,
// the screenshot read back from the renderer with its caption, and the share layer.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ar/wall_renderer.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/png.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/services/recorded_share_sheet.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "product/box_volume.h"
#include "product/product.h"
#include "screens/edit_product_view_controller.h"
#include "screens/product_tab_view_controller.h"
#include "screens/screens_app.h"
#include "ui/tab_bar_item_view.h"

namespace {

using parvel::EditProductViewController;
using parvel::ProductTabViewController;
using A = parvel::UIViewControllerAnimation;
using platform::Vec2;
using platform::Vec3;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The awning on a 4 m wall, seen from a few metres back, and the product screen opened from the
// edit screen's Done, on a screen of half the reference size.
class ProductScreen : public parvel::testing::ScreensApp {
 protected:
  ProductScreen() : ScreensApp(kWidth, kHeight) {}

  ProductTabViewController* Open(int family = 1) {
    SeeAllTutorials();
    FindGround();
    auto& r = *wall().wallInstance();
    r.firstPoint()->SetPosition({-2.f, 0.f, 7.7f});
    r.secondPoint()->SetPosition({2.f, 0.f, 7.7f});
    r.UpdateWall();
    products().SetSelectedFamilyIdx(family);
    products().SetSelectedProductIdx(0);
    products().PlaceProductOnWallAuto(2.5f);
    camera().pixelWidth = kWidth;
    camera().pixelHeight = kHeight;
    Aim({0.f, 1.6f, -2.f}, {0.f, 1.8f, 7.85f});
    edit = dynamic_cast<EditProductViewController*>(
        flow().LoadViewController(&app->assets().Template("ui/EditProduct")));
    flow().PushViewController(edit, A::hideUp(), A::showFromBottom());
    Settle();
    edit->OnDone();
    Settle();
    return Top<ProductTabViewController>();
  }
  platform::Camera& camera() { return *ar().Resolve<platform::Camera>(); }
  void TapAt(Vec2 pixel) {
    app->touch().Press(0, pixel);
    app->RunFrames(1);
    app->touch().Release(0);
    app->RunFrames(1);
  }
  void Tap(platform::Node* control) {
    Vec2 px;
    ASSERT_TRUE(app->ui().ScreenCenterOf(*control, px)) << control->name();
    TapAt(px);
  }
  // Where the middle of the product lands on the screen.
  Vec2 ProductPixel() {
    const auto* box = products().product()->node()->GetComponent<parvel::BoxVolume>();
    const Vec3 s = camera().WorldToScreenPoint(box->WorldBounds().center);
    return {s.x, s.y};
  }
  bool HitsProduct(Vec2 pixel) {
    platform::RaycastHit hit;
    return app->physics().Raycast(camera().ScreenPointToRay(pixel), hit, 1000.f,
                                  app->physics().GetMask({"Product"}));
  }

  EditProductViewController* edit = nullptr;
};

// An open page covers the lower part of the screen: the view moves up with the product in it,
// to the middle of the part above the page, and comes back when the page closes. Taps still
// find the product where it is shown.
TEST_F(ProductScreen, AnOpenPageFramesTheProductAboveIt) {
  ProductTabViewController* s = Open();
  ASSERT_NE(s, nullptr);
  const float before = ProductPixel().y;
  for (int tab : {0, 4}) {
    SCOPED_TRACE(tab);
    s->ToggleTab(tab);
    Settle();
    const platform::UiBox page = s->_contentRectTransform->CanvasRect();
    const float k = kHeight / 1920.f;
    const float pageTop = page.max.y * k;
    const platform::PixelRect& safe = app->screen().safeArea();
    EXPECT_GT(camera().lensShift.y, 0.1f);
    EXPECT_NEAR(ProductPixel().y, before + camera().lensShift.y * kHeight, 1.f);
    const float barBottom = safe.y + safe.height - ProductTabViewController::kTopBarHeight * k;
    EXPECT_NEAR(ProductPixel().y, (pageTop + barBottom) * 0.5f, 0.1f * kHeight);
    EXPECT_GT(ProductPixel().y, pageTop);
    EXPECT_TRUE(HitsProduct(ProductPixel()));
    s->ToggleTab(tab);
    Settle();
    EXPECT_FLOAT_EQ(camera().lensShift.y, 0.f);
    EXPECT_NEAR(ProductPixel().y, before, 0.5f);
  }
}

// Taps on the tab bar, on the view and on the product, each checked after the transitions.
TEST_F(ProductScreen, TabsToggleSwitchAndCloseByTouch) {
  ProductTabViewController* s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(StateName(), "ProductTab");
  ASSERT_TRUE(HitsProduct(ProductPixel()));
  const Vec2 empty(kWidth * 0.06f, kHeight * 0.62f);  // the view beside the product, above any page
  ASSERT_FALSE(HitsProduct(empty));
  enum What { Item, View, Product };
  const struct {
    const char* what;
    What where;
    int item;
    int open;  // the tab open afterwards
  } steps[] = {
      {"open the first tab", Item, 0, 0},
      {"tap its item again: it closes", Item, 0, -1},
      {"open the third", Item, 2, 2},
      {"switch to the fifth", Item, 4, 4},
      {"a tap on the view closes it", View, 0, -1},
      {"open the second", Item, 1, 1},
      {"a tap on the product only closes the tab", Product, 0, -1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.where == Item) Tap(s->_tabBarItemViews[static_cast<size_t>(step.item)]->node());
    if (step.where == View) TapAt(empty);
    if (step.where == Product) TapAt(ProductPixel());
    Settle();
    EXPECT_EQ(s->selectedTab(), step.open);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(s->_tabBarItemViews[static_cast<size_t>(i)]->isSelected(), i == step.open) << "item " << i;
      EXPECT_EQ(s->tabViewControllers()[static_cast<size_t>(i)]->node()->activeSelf(), i == step.open)
          << "page " << i;
    }
    EXPECT_EQ(Top<ProductTabViewController>(), s);
  }
  // A tap that misses the product does nothing; one that hits it goes back to editing.
  TapAt(empty);
  Settle();
  EXPECT_EQ(Top<ProductTabViewController>(), s);
  TapAt(ProductPixel());
  Settle();
  EXPECT_EQ(Top<EditProductViewController>(), edit);
  EXPECT_EQ(StateName(), "EditProduct");
}

TEST_F(ProductScreen, TapToEditHintRunsOncePerRunAndHelpShowsItsTutorial) {
  ProductTabViewController* s = Open();
  Run(0.5);
  EXPECT_TRUE(s->_hintTapToEdit->activeSelf());
  EXPECT_FALSE(s->hintSeen());
  Run(5.6);
  EXPECT_FALSE(s->_hintTapToEdit->activeSelf());
  EXPECT_TRUE(s->hintSeen());
  s->OnToolIcon();
  Settle();
  edit->OnDone();
  Settle();
  Run(1.0);
  auto* again = Top<ProductTabViewController>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->_hintTapToEdit->activeSelf());

  settings().SetInt("TutorialTapToEdit", 0);
  again->OnHelp();
  Settle();
  EXPECT_EQ(StateName(), "TutorialTapToEdit");
  EXPECT_EQ(settings().GetInt("TutorialTapToEdit", 0), 0);  // the help button does not mark it seen
}

// With the renderer: the screenshot is the frame drawn with the caption and without the controls.
class Screenshot : public ProductScreen {
 protected:
  Screenshot() {
    parvel::RendererChoice choice;
    choice.yardBehind = choice.drawOnlyWhenAsked = choice.attach = false;
    renderer = &app->AttachRenderer(std::make_unique<platform::gles::GlesBackend>(), choice);
  }
  ~Screenshot() override {
    renderer->Detach();
    app.reset();
  }
  // Frames are drawn only while the pictures are wanted: drawing costs.
  platform::RgbImage Drawn(double seconds) {
    renderer->Attach();
    Run(seconds);
    renderer->Detach();
    return renderer->Capture();
  }
  // Light pixels (text) in a row band of the picture: the rightmost column that has one, or -1.
  static int InkRight(const platform::RgbImage& img, int y0, int y1) {
    int right = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.At(x, y).x > 0.7f && img.At(x, y).y > 0.7f) right = std::max(right, x);
    return right;
  }
  static double Difference(const platform::RgbImage& a, const platform::RgbImage& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size()) / 255.0;
  }

  platform::RenderSystem* renderer = nullptr;  // the app's
};

TEST_F(Screenshot, CarriesTheCaptionAndNoControlsAndCloseRestoresTheScreen) {
  ProductTabViewController* s = Open();
  Run(6.0);  // past the hint
  const platform::RgbImage before = Drawn(0.03);
  platform::LogCapture log;
  s->OnCameraIcon();
  Drawn(0.1);
  ASSERT_FALSE(s->screenshotRunning());
  EXPECT_TRUE(s->_shareScreenLayer->node()->activeSelf());
  EXPECT_FALSE(s->_watermark->activeSelf());
  const platform::RgbImage shot = platform::ReadPng(s->screenshotFilePath());
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  // The caption at the top, below the screen's unsafe strip: brand, type, the model with its
  // size, and every colour set with its
  // colour, each as wide as its text.
  platform::Localization& texts = app->localization();
  const int product = products().selectedProductIdx();
  const std::string title = texts.Translate(products().GetProductTitle(product));
  const std::string model = s->_productText->text();
  EXPECT_EQ(model.rfind(title + ", ", 0), 0u) << model;
  const platform::Vec3 size = products().size();
  EXPECT_EQ(model.substr(title.size() + 2), std::to_string(std::lround(size.x * 100)) + " x " +
                                                std::to_string(std::lround(size.y * 100)) + " x " +
                                                std::to_string(std::lround(size.z * 100)) + " cm");
  ASSERT_GE(products().colorSchemesSetsCount(), 2);
  std::vector<std::string> colours;
  for (int set = 0; set < products().colorSchemesSetsCount(); ++set)
    colours.push_back(texts.Translate(products().GetColorSchemesSetName(set)) + ": " +
                      texts.Translate(products().GetSelectedColorSchemeNameOfSet(set)));
  EXPECT_EQ(s->_colorText->text(), colours[0] + "\n" + colours[1]);
  platform::GlyphAtlas atlas;
  const float k = kWidth / 1080.f;
  const platform::PixelRect& safe = app->screen().safeArea();
  const float inset = static_cast<float>(kHeight) - safe.y - safe.height;
  const struct {
    std::string text;
    bool bold;
    float size, top, height;  // canvas units, from the screen's top
  } rows[] = {{texts.Translate(products().GetProductType(product)), false, 40, 108, 56},
              {model, true, 52, 164, 64},
              {colours[0], false, 36, 228, 40}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const float left = 50.f * k;
    const float width = atlas.Measure(row.text, row.bold, row.size * k);
    const int right = InkRight(shot, static_cast<int>(row.top * k + inset),
                               static_cast<int>((row.top + row.height) * k + inset));
    EXPECT_NEAR(right, left + width, 4.0);
  }
  // None of the controls: the tab bar's strip at the bottom shows the view as it was behind it.
  const platform::Vec3 barBefore = before.Mean(0, kHeight - 90, kWidth, kHeight);
  const platform::Vec3 barShot = shot.Mean(0, kHeight - 90, kWidth, kHeight);
  EXPECT_LT(barBefore.x + barBefore.y + barBefore.z, 0.5f);  // the dark bar
  EXPECT_GT(glm::length(barShot - barBefore), 0.1f);
  EXPECT_EQ(InkRight(shot, kHeight - 90, kHeight), -1);  // no tab titles
  // The share layer shows the picture; after Close the screen is as it was.
  EXPECT_EQ(s->sshotTexture()->width, kWidth);
  EXPECT_TRUE(log.Contains("Permission result: Granted"));
  Run(0.6);  // the flash has faded
  s->OnCloseScreenshot();
  EXPECT_LT(Difference(Drawn(0.1), before), 0.01);
  EXPECT_EQ(analyticsLines("TrackTakeScreenshot"), 1u);
}

TEST_F(Screenshot, TheSecondOfTwoReplacesTheFirst) {
  ProductTabViewController* s = Open();
  s->OnCameraIcon();
  Drawn(0.1);
  s->OnCloseScreenshot();
  Run(0.6);
  const std::string first = platform::EncodePng(platform::ReadPng(s->screenshotFilePath()));
  products().SelectColorSchemeOfSet(2, 0);  // another first colour: another caption
  s->OnCameraIcon();
  Drawn(0.1);
  const platform::RgbImage second = platform::ReadPng(s->screenshotFilePath());
  EXPECT_NE(platform::EncodePng(second), first);
  // The album holds the second too, under the same name.
  const platform::RgbImage album = platform::ReadPng(data.path() / "gallery" / "Parvel" / "Image.png");
  EXPECT_EQ(album.rgb, second.rgb);
  // Shared from the file; the events follow the product screen's visit in order.
  s->OnShareScreenshot();
  ASSERT_EQ(app->recordedShares()->shares().size(), 1u);
  EXPECT_EQ(app->recordedShares()->shares()[0].file, s->screenshotFilePath());
  std::vector<std::string> events;
  std::ifstream in(data.path() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    const std::string name = j["name"];
    if (name == "screen_visit" && j["parameters"]["screen_name"] == "ProductTab")
      events.push_back("ProductTab");
    if (name == "TrackTakeScreenshot" || name == "TrackShareScreenshot") events.push_back(name);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"ProductTab", "TrackTakeScreenshot", "TrackTakeScreenshot",
                                              "TrackShareScreenshot"}));
  // The file holds the picture the share layer shows.
  const platform::Texture& shown = *s->sshotTexture();
  ASSERT_EQ(shown.width * shown.height * 4, static_cast<int>(second.rgb.size() / 3 * 4));
  for (size_t i = 0, j = 0; i < second.rgb.size(); i += 3, j += 4)
    ASSERT_EQ(shown.rgba[j], second.rgb[i]) << "pixel " << i / 3;
}

}  // namespace
