// Designs kept and reopened as the app plays them: a fitted awning kept with its thumbnail,
// listed, renamed, asked about before a delete, reopened on a new wall with its model, colours,
// size and hour; the list's unreadable designs and a confirmed delete.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "composition/photo_mode.h"
#include "designs/design_store.h"
#include "platform/di/registry.h"
#include "platform/render/png.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/services/recorded_share_sheet.h"
#include "platform/ui/selectable.h"
#include "product/color_scheme.h"
#include "product/product_controller.h"
#include "screens/designs_view_controller.h"
#include "sun/scene_time.h"
#include "support/played_app.h"
#include "ui/ui_table_cell.h"

namespace {

namespace fs = std::filesystem;

parvel::Scenario Load(const char* name) {
  return parvel::Scenario::Load(parvel::Application::DefaultContentRoot() / "scenarios" / name);
}

// Plays a scenario without its picture steps. A failure returns only from here, so a caller that
// must stop wraps the call in ASSERT_NO_FATAL_FAILURE.
void Play(parvel::testing::PlayedApp& played, const parvel::Scenario& run) {
  parvel::Scenario part;
  part.name = run.name;
  for (const auto& s : run.steps)
    if (!std::holds_alternative<parvel::PictureStep>(s.action)) part.steps.push_back(s);
  const parvel::SessionResult r = played.driver->Play(part);
  ASSERT_TRUE(r.ok) << r.message;
}

// Wraps one step in a small scenario so that it goes through the same parser as a scenario file.
// The step is returned by value, as the parsed scenario ends with this statement.
parvel::ScenarioStep Step(const nlohmann::json& j) {
  return parvel::Scenario::Parse({{"name", "step"}, {"steps", {j}}}, "test").steps.at(0);
}

// The scenario does the keeping and reopening; the test then compares three things with each
// other: the stored design, the product now on the wall, and the shared link.
TEST(DesignsRun, AKeptDesignReopensWithItsModelColoursSizeAndHour) {
  parvel::testing::PlayedApp played;
  ASSERT_NO_FATAL_FAILURE(Play(played, Load("designs_run.json")));
  ASSERT_EQ(played.driver->CurrentStateName(), "ProductTab");

  // A second store on the app's own data folder, so the checks read what was written to disk and
  // not what the app holds in memory.
  const parvel::DesignStore store(played.app->dataFolder().path());
  const auto list = store.List();
  ASSERT_EQ(list.size(), 1u) << "reopened, the design is kept again under its own id";
  const parvel::Design& kept = list[0].design;
  EXPECT_EQ(kept.name, "Terrace awning");
  EXPECT_EQ(kept.family, 1);
  EXPECT_TRUE(kept.sizeTyped[0]);
  EXPECT_NEAR(kept.size.x, 4.25f, 0.005f);
  // Skips the year and the seconds: from "2025-06-21 17:00:00" the eleven characters after the
  // first five are "06-21 17:00".
  EXPECT_EQ(kept.sunDateTime.substr(5, 11), "06-21 17:00");
  ASSERT_FALSE(kept.screenshot.empty());
  const platform::RgbImage thumb = platform::ReadPng(store.folder() / kept.screenshot);
  EXPECT_LE(thumb.width, 240);
  EXPECT_GT(thumb.height, thumb.width) << "a portrait screenshot";

  // The product on the new wall is the one kept.
  auto& products = *platform::Registry::Get().FindContainer("AR")->Resolve<parvel::ProductController>();
  EXPECT_EQ(products.selectedFamilyIdx(), 1);
  EXPECT_EQ(products.selectedProductIdx(), 1) << "the second model was chosen";
  EXPECT_EQ(products.selectedProductType(), kept.model);
  EXPECT_TRUE(products.IsSizeTyped(0));
  EXPECT_NEAR(products.size().x, 4.25f, 0.005f);
  EXPECT_NEAR(products.size().z, kept.size.z, 0.005f);
  // The counts must agree first, because the loop indexes the kept colours by the product's sets.
  ASSERT_EQ(static_cast<size_t>(products.colorSchemesSetsCount()), kept.colors.size());
  for (int s = 0; s < products.colorSchemesSetsCount(); ++s)
    EXPECT_EQ(products.GetSelectedColorSchemeNameOfSet(s), kept.colors[static_cast<size_t>(s)].scheme);
  // The kept colour is not the first of its set, so the comparison above could not pass with a
  // product left on its first colours.
  EXPECT_NE(kept.colors[0].scheme, products.GetColorSchemes(0).at(0)->schemeName()) << "another frame colour";

  // The link shared beside the picture carries the same design, without its files.
  const auto* shares = played.app->recordedShares();
  ASSERT_NE(shares, nullptr);
  ASSERT_EQ(shares->links().size(), 1u);
  const std::string& link = shares->links()[0];
  const std::string page = "https://ar.parvel.example/?design=";
  // rfind with position 0 looks only at the start, so this checks that the link begins with the
  // page address; the rest is the encoded design.
  ASSERT_EQ(link.rfind(page, 0), 0u) << link;
  const parvel::Design linked = parvel::DecodeDesignLink(link.substr(page.size()));
  EXPECT_EQ(linked.model, kept.model);
  EXPECT_EQ(linked.colors, kept.colors);
  EXPECT_TRUE(linked.screenshot.empty());
}

// Opens several broken links in turn over the same running app, then a good one, to show that a
// refused link leaves the menu usable.
TEST(DesignsRun, ALinkOpensItsDesignAndABrokenOneSaysSoOverTheMenu) {
  parvel::testing::PlayedApp played;
  auto& driver = *played.driver;
  // Run() reports a failed step by throwing, hence the ASSERT_NO_THROW around each step.
  ASSERT_NO_THROW(driver.Run(Step({{"do", "waitFor"}, {"state", "MainMenu"}})));
  ASSERT_NO_THROW(driver.Run(Step({{"do", "wait"}, {"seconds", 0.6}})));
  parvel::Design d;
  d.family = 2;
  d.model = "PRODUCT_TYPE_LAMELLA_PERGOLA";
  d.size = {3.5f, 2.5f, 3.f};
  d.sizeTyped = {true, false, false};
  const std::string good = parvel::EncodeDesignLink(d);
  // In order: nothing, a prefix without data, another leading number before good data, far too
  // much data, characters that do not belong in it, and a good link cut in half.
  for (const std::string& broken :
       {std::string(), std::string("1."), std::string("9.") + good.substr(2), "1." + std::string(2100, 'A'),
        std::string("1.<script>"), good.substr(0, good.size() / 2)}) {
    // Cut to 40 characters because one of the links is over two thousand long.
    SCOPED_TRACE(broken.substr(0, 40));
    EXPECT_NE(played.app->OpenDesignLink(broken), "");
    // The alert has to be closed and the menu be back before the next link is opened, or the next
    // round could find the alert of this one. The waits let the transitions end before the tap and
    // before the next link.
    ASSERT_NO_THROW(driver.Run(Step({{"do", "waitFor"}, {"control", "Alert/Panel/Done"}})));
    ASSERT_NO_THROW(driver.Run(Step({{"do", "wait"}, {"seconds", 0.6}})));
    ASSERT_NO_THROW(driver.Run(Step({{"do", "tap"}, {"control", "Alert/Panel/Done"}})));
    ASSERT_NO_THROW(driver.Run(Step({{"do", "waitFor"}, {"state", "MainMenu"}})));
    ASSERT_NO_THROW(driver.Run(Step({{"do", "wait"}, {"seconds", 0.6}})));
  }
  // A good one: an AR design asks for the wall (after the first-run tutorial), its model chosen.
  EXPECT_EQ(played.app->OpenDesignLink(good), "");
  ASSERT_NO_THROW(driver.Run(Step({{"do", "waitFor"}, {"state", "TutorialFindGround"}})));
  auto& products = *platform::Registry::Get().FindContainer("AR")->Resolve<parvel::ProductController>();
  // The model is already chosen while the tutorial is still showing, before there is a wall.
  EXPECT_EQ(products.selectedFamilyIdx(), 2);
  EXPECT_EQ(products.selectedProductType(), d.model);
}

// Joins the first part of one scenario to steps written here and plays them as a single run, so
// the design is kept and reopened in the same session.
TEST(DesignsRun, APhotoDesignReopensOnItsPhotoAndGoesToTheProduct) {
  parvel::testing::PlayedApp played;
  parvel::Scenario run = Load("photo_run.json");
  parvel::Scenario part;
  for (const auto& s : run.steps) {
    if (std::holds_alternative<parvel::PictureStep>(s.action)) continue;
    part.steps.push_back(s);
    // The step is added before the loop ends, so the played part includes the wait for ProductTab
    // and nothing after it.
    if (const auto* w = std::get_if<parvel::WaitForStep>(&s.action); w && w->state == "ProductTab") break;
  }
  // Leaves through the home button and its question, then opens the design from the list. In the
  // raw string the \n stays as two characters, which the JSON parser turns into the line break of
  // the row's text.
  const nlohmann::json back = nlohmann::json::parse(R"([
    {"do": "wait", "seconds": 1},
    {"do": "tap", "control": "Overlay/Home"},
    {"do": "waitFor", "control": "ReturnToMenu/Panel/OK"},
    {"do": "wait", "seconds": 0.6},
    {"do": "tap", "control": "ReturnToMenu/Panel/OK"},
    {"do": "waitFor", "state": "MainMenu"},
    {"do": "wait", "seconds": 0.6},
    {"do": "tap", "control": "MainMenu/MyDesigns"},
    {"do": "waitFor", "control": "Designs/Safe/List/Content/DesignRow"},
    {"do": "wait", "seconds": 0.6},
    {"do": "expect", "control": "Designs/Safe/List/Content/DesignRow/Detail", "text":
     "Full-cassette awning (on a photo)\n450 cm wide, 15/07/2025 10:30"},
    {"do": "tap", "control": "Designs/Safe/List/Content/DesignRow"},
    {"do": "waitFor", "state": "EditProduct", "timeout": 20}])");
  for (const auto& j : back) part.steps.push_back(Step(j));
  const parvel::SessionResult r = played.driver->Play(part);
  ASSERT_TRUE(r.ok) << r.message;
  // No wall to mark again: the photo stands as it was, and the product on it.
  ASSERT_TRUE(played.app->photoMode().active());
  // Reading the solve needs an active photo mode, which the assertion above has made sure of.
  EXPECT_NEAR(played.app->photoMode().solve()->wallHeight, 2.6, 0.05);
  auto& products = *platform::Registry::Get().FindContainer("AR")->Resolve<parvel::ProductController>();
  // The 450 cm shown in the list row, in metres.
  EXPECT_NEAR(products.size().x, 4.5f, 0.01f);
  const auto list = parvel::DesignStore(played.app->dataFolder().path()).List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].design.photoMarks.size(), 4u);
  // The design holds only the name of the photo; the file itself must lie in the store's folder
  // for the design to open again.
  EXPECT_TRUE(fs::is_regular_file(parvel::DesignStore(played.app->dataFolder().path()).folder() /
                                  list[0].design.photo));
}

// Puts three designs in the folder before the list is opened: two good ones of different age and
// one that cannot be read.
TEST(DesignsRun, TheListShowsUnreadableDesignsAndDeletesOnlyWhenConfirmed) {
  parvel::testing::PlayedApp played;
  const parvel::DesignStore store(played.app->dataFolder().path());
  parvel::Design older, newer;
  for (parvel::Design* d : {&older, &newer}) {
    d->family = 2;
    d->model = "PRODUCT_TYPE_LAMELLA_PERGOLA";
    d->size = {3.f, 2.5f, 3.f};
  }
  // The dates differ so that the order is known, and the older one is saved first, so newest first
  // is not simply the order of saving reversed by name alone.
  older.made = "2025-07-10 08:00:00";
  newer.made = "2025-07-12 08:00:00";
  store.Save(older);
  store.Save(newer);
  fs::create_directories(store.folder());
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the app reads it. Its name is dated later than the others, so being listed last comes from its
  // error and not from its date.
  std::ofstream(store.folder() / "20990101-000000.json") << R"({"version": 99, "family": 0})";

  auto& driver = *played.driver;
  for (const nlohmann::json& j : {nlohmann::json{{"do", "waitFor"}, {"state", "MainMenu"}},
                                  nlohmann::json{{"do", "wait"}, {"seconds", 0.6}},
                                  nlohmann::json{{"do", "tap"}, {"control", "MainMenu/MyDesigns"}},
                                  nlohmann::json{{"do", "wait"}, {"seconds", 0.6}}})
    ASSERT_NO_THROW(driver.Run(Step(j))) << j.dump();
  auto* screen =
      played.app->world().GroupRoot("ReleaseUI")->GetComponentInChildren<parvel::DesignsViewController>();
  ASSERT_NE(screen, nullptr);
  // Three entries must be there before they are indexed below.
  ASSERT_EQ(screen->entries().size(), 3u);
  EXPECT_EQ(screen->entries()[0].id, newer.id) << "newest first";
  EXPECT_EQ(screen->entries()[1].id, older.id);
  EXPECT_NE(screen->entries()[2].error.find("newer version"), std::string::npos)
      << "the unreadable one listed last, with its reason";

  // Fetched once and used for each press up to the confirmed delete; the check after that reads
  // the screen's entries instead.
  auto rows = screen->_designsTableView->cells();
  ASSERT_EQ(rows.size(), 3u);
  // The rows share one name: each is pressed by its own button.
  auto press = [&](size_t i, const char* child) {
    // Without a child name the row itself is pressed, which opens the design; with "Delete" it is
    // the button inside the row.
    platform::Node* n = child ? rows[i]->node()->Find(child) : rows[i]->node();
    n->GetComponent<platform::Button>()->Click();
    driver.Run(Step({{"do", "wait"}, {"frames", 2}}));
  };
  // Pressing the unreadable one says so and stays.
  press(2, nullptr);
  ASSERT_NO_THROW(
      driver.Run(Step({{"do", "expect"}, {"control", "Designs/Safe/Message"}, {"visible", true}})));
  // The state is still the menu's, so no design was opened.
  ASSERT_NO_THROW(driver.Run(Step({{"do", "expect"}, {"state", "MainMenu"}})));

  press(0, "Delete");
  // Cancelling must leave the file in place, and the same row can then be asked about again.
  ASSERT_NO_THROW(driver.Run(Step({{"do", "tap"}, {"control", "Designs/DeletePanel/Panel/Cancel"}})));
  EXPECT_TRUE(fs::exists(store.folder() / (newer.id + ".json")));
  press(0, "Delete");
  ASSERT_NO_THROW(driver.Run(Step({{"do", "tap"}, {"control", "Designs/DeletePanel/Panel/Confirm"}})));
  // Two frames pass before the folder is checked, so that the confirm can take effect.
  ASSERT_NO_THROW(driver.Run(Step({{"do", "wait"}, {"frames", 2}})));
  EXPECT_FALSE(fs::exists(store.folder() / (newer.id + ".json")));
  EXPECT_TRUE(fs::exists(store.folder() / (older.id + ".json")));
  // The older design and the unreadable one remain.
  EXPECT_EQ(screen->entries().size(), 2u);
}

}  // namespace
