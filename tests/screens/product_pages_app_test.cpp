// The four product tab pages in the running app, on a tab screen over the flow with the awning
// placed on the facade: the sun follows the date and time sliders through the heading
// controller, and with PARVEL_RENDER_DUMP the pages are drawn for a person to look at, in
// English and in German.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ar/wall_renderer.h"
#include "platform/scene/node.h"
#include "platform/services/localization.h"
#include "screens/label_slider_view.h"
#include "screens/product_time_view_controller.h"
#include "screens/screen_pictures.h"
#include "screens/screens_app.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "sun/sun_light.h"
#include "ui/ui_collection_view.h"
#include "ui/ui_tab_view_controller.h"

namespace {

using nlohmann::json;
using A = parvel::UIViewControllerAnimation;

class ProductPagesInTheApp : public parvel::testing::ScreensApp {
 protected:
  void Open(const std::string& language) {
    app->localization().SetLanguage(language);
    pictures = parvel::testing::ScreenPictures::FromEnvironment(*app);
    driver = std::make_unique<parvel::SessionDriver>(*app, pictures ? pictures->folder() : data.path(),
                                                     pictures.get());
    driver->progress = [](const std::string&) {};
    FindGround();
    auto& r = *wall().wallInstance();
    r.firstPoint()->SetPosition({-2.f, 0.f, 7.7f});
    r.secondPoint()->SetPosition({2.f, 0.f, 7.7f});
    r.UpdateWall();
    products().SetSelectedFamilyIdx(1);
    products().SetSelectedProductIdx(0);
    products().PlaceProductOnWallAuto(2.5f);
    Aim({0.f, 1.6f, -2.f}, {0.f, 1.8f, 7.85f});
    tabsTemplate = app->assets().BuildTree(
        {{"name", "Tabs"},
         {"layer", "UI"},
         {"components",
          {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
           {{"type", "UITabViewController"},
            {"_tabViewControllersPrefabs",
             {"ui/pages/ProductType", "ui/pages/ProductColor", "ui/pages/ProductAnimation",
              "ui/pages/ProductTime"}}},
           {{"type", "Animator"}, {"controller", "ui.ScreenTransitions"}}}}},
        "tabs.json");
    tabs = dynamic_cast<parvel::UITabViewController*>(flow().LoadViewController(tabsTemplate.get()));
    flow().PushViewController(tabs, A::hideDown(), A::showFromBottom());
    Settle();
  }
  void Show(int tab, const std::string& picture) {
    tabs->SelectTab(tab);
    Settle();
    if (pictures) {
      auto r = driver->Play(parvel::Scenario::Parse(
          {{"name", "t"}, {"steps", json::array({{{"do", "picture"}, {"name", picture}}})}}, "t.json"));
      ASSERT_TRUE(r.ok) << r.message;
    }
  }
  parvel::SunLight& sun() {
    return *app->world().GroupRoot("AR")->GetComponentInChildren<parvel::SunLight>();
  }

  std::unique_ptr<parvel::testing::ScreenPictures> pictures;
  std::unique_ptr<parvel::SessionDriver> driver;
  std::unique_ptr<platform::Node> tabsTemplate;
  parvel::UITabViewController* tabs = nullptr;
};

// 21 June at 9:00 and at 17:00 from the sliders: the scene sun takes the day and the hour on
// the next frame.
TEST_F(ProductPagesInTheApp, TheSunFollowsTheDateAndTimeSliders) {
  Open("en");
  Show(3, "page_time_start");
  auto* page = dynamic_cast<parvel::ProductTimeViewController*>(tabs->tabViewControllers().at(3));
  ASSERT_NE(page, nullptr);
  const auto rows = page->_productAnimationCollectionView->cells();
  ASSERT_EQ(rows.size(), 2u);
  auto* time = dynamic_cast<parvel::LabelSliderView*>(rows[0]);
  auto* day = dynamic_cast<parvel::LabelSliderView*>(rows[1]);
  // The phone shows the default summer morning of the runs.
  EXPECT_EQ(day->TitleLabel(), "15.07");
  day->slider()->SetValue(172.f);
  for (const auto& [minute, hours] : {std::pair{541.f, 9.f}, std::pair{1021.f, 17.f}}) {
    time->slider()->SetValue(minute);
    Run(0.05);
    EXPECT_EQ(sun().dayOfYear, 172);
    EXPECT_NEAR(sun().timeInHours, hours, 1e-4f);
    EXPECT_FALSE(sun().leapYear);
  }
  // At 23:00 the sun is below the horizon and the time row says so; at noon it says the time.
  time->slider()->SetValue(1381.f);
  Run(0.2);
  EXPECT_EQ(time->TitleString(), app->localization().Translate("SUN_TIME_OF_DAY_SUN_DOWN"));
  time->slider()->SetValue(721.f);
  Run(0.2);
  EXPECT_EQ(time->TitleString(), app->localization().Translate("SUN_TIME_OF_DAY"));
}

// Each page as the customer sees it, the awning above the open tab (pictures only with
// PARVEL_RENDER_DUMP), in both languages.
TEST_F(ProductPagesInTheApp, EveryPageOpensInBothLanguages) {
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    if (!app) {
      app = std::make_unique<parvel::Application>(parvel::ApplicationOptions{{}, data.path(), {}, {}, "de"});
      app->Start();
      ASSERT_TRUE(app->world().RunUntil([this] { return StateName() == "MainMenu"; }, 90));
      Settle();
    }
    Open(language);
    const char* names[] = {"type", "color", "movement", "time"};
    for (int tab = 0; tab < 4; ++tab) {
      Show(tab, std::string("page_") + names[tab] + "_" + language);
      EXPECT_EQ(tabs->visibleViewController(), tabs->tabViewControllers().at(static_cast<size_t>(tab)));
    }
    driver.reset();
    pictures.reset();
    tabs = nullptr;
    app.reset();  // the next language starts the app anew
    tabsTemplate.reset();
  }
}

}  // namespace
