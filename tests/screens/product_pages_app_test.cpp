// The four product tab pages in the running app, on a tab screen over the flow with the awning
// placed on the facade: the sun follows the date and time sliders through the heading
// controller, and with PARVEL_RENDER_DUMP the pages are drawn for a person to look at, in
// English and in German.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ar/wall_renderer.h"
#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"
#include "platform/services/localization.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "product/product_controller.h"
#include "screens/label_slider_view.h"
#include "screens/product_time_view_controller.h"
#include "screens/screen_pictures.h"
#include "screens/screens_app.h"
#include "screens/seat_marker.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "sun/shade_study.h"
#include "sun/sun_light.h"
#include "sun/sun_light_calculation.h"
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
    Picture(picture);
  }
  void Picture(const std::string& picture) {
    if (pictures) {
      auto r = driver->Play(parvel::Scenario::Parse(
          {{"name", "t"}, {"steps", json::array({{{"do", "picture"}, {"name", picture}}})}}, "t.json"));
      ASSERT_TRUE(r.ok) << r.message;
    }
  }
  // The study reads the shadow map of the app's renderer, as on the phone. False without a GPU
  // or Mesa.
  bool BindRenderer() {
    try {
      backend = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError&) {
      return false;
    }
    renderer = std::make_unique<platform::RenderSystem>(app->world(), *backend, app->renderSettings());
    renderer->SetDrawOnlyWhenAsked(true);
    renderer->Attach();
    platform::Registry::Get().project().BindInstance(renderer.get());
    return true;
  }
  parvel::ProductTimeViewController& TimePage() {
    auto* page = dynamic_cast<parvel::ProductTimeViewController*>(tabs->tabViewControllers().at(3));
    EXPECT_NE(page, nullptr);
    return *page;
  }
  parvel::LabelSliderView& Row(int idx) {
    return *dynamic_cast<parvel::LabelSliderView*>(
        TimePage()._productAnimationCollectionView->cells().at(static_cast<size_t>(idx)));
  }
  // Square metre hours of shade over the day.
  static double ShadeOfDay(const parvel::ShadeStudy& s) {
    double sum = 0.0;
    for (float h : s.hours) sum += static_cast<double>(h * s.cell * s.cell);
    return sum;
  }
  parvel::SunLight& sun() {
    return *app->world().GroupRoot("AR")->GetComponentInChildren<parvel::SunLight>();
  }

  std::unique_ptr<parvel::testing::ScreenPictures> pictures;
  std::unique_ptr<parvel::SessionDriver> driver;
  std::unique_ptr<platform::Node> tabsTemplate;
  parvel::UITabViewController* tabs = nullptr;
  std::unique_ptr<platform::gles::GlesBackend> backend;
  std::unique_ptr<platform::RenderSystem> renderer;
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

// The quick picks set the day; the player runs it from sunrise to sunset in about ten seconds,
// the hour row following; a finger on the hour pauses it; the compass is drawn again as it goes.
TEST_F(ProductPagesInTheApp, TheDayPlaysFromSunriseToSunset) {
  Open("en");
  Show(3, "page_time_player");
  auto& page = TimePage();
  ASSERT_NE(page._playButton, nullptr);
  page._decemberButton->Click();
  EXPECT_EQ(Row(1).TitleLabel(), "21.12");
  page._todayButton->Click();
  EXPECT_EQ(Row(1).TitleLabel(), "15.07");
  page._juneButton->Click();
  EXPECT_EQ(Row(1).TitleLabel(), "21.06");
  Row(0).slider()->SetValue(121.f);  // 02:00, before sunrise
  Run(0.1);
  ASSERT_NE(page._compass->texture, nullptr);
  const uint64_t drawn = page._compass->texture->version;

  page._playButton->Click();
  ASSERT_TRUE(page.playing());
  Run(0.1);
  const float start = (page.minuteOfDay() - 1.f) / 60.f;
  EXPECT_GT(start, 3.f);  // from sunrise, not from the night hour
  EXPECT_LT(start, 7.f);
  Run(5.0);
  const float middle = (page.minuteOfDay() - 1.f) / 60.f;
  EXPECT_GT(middle, 11.f);
  EXPECT_LT(middle, 15.f);
  EXPECT_NEAR(sun().timeInHours, middle, 4.f / 60.f);  // the sun follows a frame behind
  EXPECT_GT(page._compass->texture->version, drawn);

  Row(0).slider()->SetValue(601.f);  // the finger takes the hour: 10:00
  EXPECT_FALSE(page.playing());
  Run(1.0);
  EXPECT_EQ(Row(0).TitleLabel(), "10:00");

  page._playButton->Click();  // on from 10:00 to the evening
  Run(0.5);
  EXPECT_GT(page.minuteOfDay(), 601.f);
  Run(10.0);
  EXPECT_FALSE(page.playing());
  const float end = (page.minuteOfDay() - 1.f) / 60.f;
  EXPECT_GT(end, 19.f);
  EXPECT_LT(end, 22.f);
}

// The hours of shade from the app's own shadow map: something in the shade under the awning
// out in June, less with it half out, the sun put back as it was, the seat dragged on the
// ground and its sentence, and the map gone with the toggle.
TEST_F(ProductPagesInTheApp, HoursOfShadeFollowTheDayTheMovementAndTheSeat) {
  if (!BindRenderer()) GTEST_SKIP() << "no renderer";
  Open("en");
  Show(3, "page_time_shade");
  auto& page = TimePage();
  const auto& ids = products().animationIdentifiers();
  ASSERT_FALSE(ids.empty());
  for (const auto* id : ids) products().Animate(id, 1.f);  // all the way out
  page._juneButton->Click();
  Row(0).slider()->SetValue(901.f);
  Run(0.1);
  auto* light = sun().SunLightCalculation->sceneLightTransform;
  const platform::Quat before = light->rotation();
  page._shadeToggle->SetIsOn(true);
  Run(0.1);
  Aim({0.f, 1.6f, 1.f}, {0.f, 0.f, 6.f});  // looking down at the terrace
  Run(0.1);
  Picture("page_time_shade_june");
  ASSERT_NE(page.shadeStudy(), nullptr);
  const parvel::ShadeStudy june = *page.shadeStudy();
  EXPECT_TRUE(june.sunRises);
  EXPECT_GT(ShadeOfDay(june), 10.0);
  EXPECT_NEAR(glm::dot(light->rotation(), before), 1.f, 1e-5f);  // the study put the sun back
  EXPECT_TRUE(page._shadeLegend->activeInHierarchy());
  const std::string said = page._seatText->text();
  EXPECT_NE(said.find("Your seat"), std::string::npos) << said;

  // The seat follows a finger on the ground; the sentence is that of the seat's own cell.
  platform::Camera* camera = ar().TryResolve<platform::Camera>();
  ASSERT_NE(camera, nullptr);
  const platform::Vec2 want(0.8f, 2.1f);
  const platform::Vec3 at = camera->WorldToScreenPoint(june.WorldOf(want));
  platform::PointerEvent finger;
  finger.screenPosition = platform::Vec2(at.x, at.y);
  page._seatMarker->OnDrag(finger);
  EXPECT_NEAR(page.seat().x, want.x, 0.02f);
  EXPECT_NEAR(page.seat().y, want.y, 0.02f);
  parvel::ShadeStudy check = june;
  check.ShadeSeat(page.seat());
  EXPECT_EQ(page._seatText->text(), parvel::ShadeSeatSentence(check, app->localization()));

  // The awning half out: studied again once it rests, with less in the shade.
  products().Animate(ids.front(), 0.5f);  // the first movement: the awning's arms
  Run(1.0);
  Picture("page_time_shade_half_out");
  ASSERT_NE(page.shadeStudy(), nullptr);
  EXPECT_LT(ShadeOfDay(*page.shadeStudy()), ShadeOfDay(june) * 0.9);

  // In December the low sun throws the shade onto the wall and past the terrace.
  page._decemberButton->Click();
  Run(0.5);
  ASSERT_NE(page.shadeStudy(), nullptr);
  EXPECT_LT(ShadeOfDay(*page.shadeStudy()), ShadeOfDay(june) * 0.5);

  page._shadeToggle->SetIsOn(false);
  Run(0.1);
  EXPECT_EQ(page.shadeStudy(), nullptr);
  EXPECT_FALSE(page._shadeLegend->activeInHierarchy());
  EXPECT_FALSE(page._seatMarker->node()->activeInHierarchy());
}

// The scenario step: the map switched on through its toggle and the day played to its end.
TEST_F(ProductPagesInTheApp, TheShadeStepShowsTheMapAndPlaysTheDay) {
  Open("en");
  Show(3, "page_time_step");
  auto r = driver->Play(parvel::Scenario::Parse(
      {{"name", "t"},
       {"steps",
        json::array({{{"do", "shadeDay"}, {"tab", "ProductTimeTab"}, {"map", true}, {"play", true}}})}},
      "t.json"));
  ASSERT_TRUE(r.ok) << r.message;
  auto& page = TimePage();
  EXPECT_TRUE(page.shadeMapShown());
  EXPECT_FALSE(page.playing());
  EXPECT_GT(page.minuteOfDay(), 18.f * 60.f);
  r = driver->Play(parvel::Scenario::Parse(
      {{"name", "t"}, {"steps", json::array({{{"do", "shadeDay"}, {"tab", "Nowhere"}, {"play", false}}})}},
      "t.json"));
  EXPECT_FALSE(r.ok);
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
