// The reseller chooser through real taps and typing: rows of the whole list, nearest first once
// the position is known, a search that ignores case and accents, and a selection by the row's
// index in the whole list.
#include "screens/resellers_view_controller.h"
#include "platform/runtime/subscriptions.h"

#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "resellers/resellers_container_model.h"
#include "screens/reseller_view.h"
#include "screens/screen_pictures.h"
#include "screens/screens_app.h"
#include "session/scenario.h"
#include "session/session_driver.h"

namespace {

using nlohmann::json;
using parvel::ResellersViewController;
using parvel::ResellerView;
using parvel::testing::ScreensApp;

// Opens the chooser on top of the started app for each test. The steps are played through the
// session driver, so taps and typing take the same path as in a recorded session.
class ResellersChooser : public ScreensApp {
 protected:
  explicit ResellersChooser(const std::string& language = "en") : ScreensApp(0, 0, language) {
    pictures = parvel::testing::ScreenPictures::FromEnvironment(*app);
    // Without a picture folder the driver writes into the temporary folder and gets a null picture
    // source, so picture steps must not reach it; Picture() sees to that.
    driver = std::make_unique<parvel::SessionDriver>(*app, pictures ? pictures->folder() : out.path(),
                                                     pictures.get());
    driver->progress = [](const std::string&) {};
    // The cast gives null if the template's screen is of another type, and the subscription below
    // dereferences the result at once.
    chooser = dynamic_cast<ResellersViewController*>(
        flow().LoadViewController(&app->assets().Template("ui/Resellers")));
    // Subscribed before the push, so a finish is counted from the first moment the screen is
    // shown.
    subs += chooser->willFinish.Subscribe([this](ResellersViewController*) { ++finished; });
    flow().PushViewController(chooser, parvel::UIViewControllerAnimation::hideLeft(),
                              parvel::UIViewControllerAnimation::showFromRight());
    // Runs 0.6 s, which is 27 frames, so the push transition is over before a test taps or types.
    Settle();
  }
  parvel::ResellersContainerModel& model() {
    return *platform::Registry::Get().FindContainer("ReleaseUI")->Resolve<parvel::ResellersContainerModel>();
  }
  // A search leaves the rows it rejects in the table as inactive nodes. Rows(false) therefore
  // lines up with the whole list, while an index into Rows(true) counts only the rows shown.
  std::vector<ResellerView*> Rows(bool shownOnly) {
    std::vector<ResellerView*> rows;
    for (auto* cell : chooser->tableView()->cells())
      if (!shownOnly || cell->node()->activeSelf()) rows.push_back(dynamic_cast<ResellerView*>(cell));
    return rows;
  }
  // A failed step ends this helper, not the test that called it: ASSERT_TRUE returns from the
  // function it stands in.
  void Play(json steps) {
    auto result =
        driver->Play(parvel::Scenario::Parse({{"name", "t"}, {"steps", std::move(steps)}}, "t.json"));
    ASSERT_TRUE(result.ok) << result.message;
  }
  void Picture(const std::string& name) {
    if (pictures) Play(json::array({{{"do", "picture"}, {"name", name}}}));
  }
  // Each call replaces the text of the box: "munchen" typed after "m" is searched as "munchen".
  void Search(const std::string& text) {
    Play(json::array({{{"do", "type"}, {"control", "Resellers/Search"}, {"text", text}}}));
  }
  // Shown companies, in row order.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (auto* row : Rows(true)) names.push_back(row->nameText()->text());
    return names;
  }
  // The tap goes to a point on the screen, not to the row object, so the row has to be in view.
  // Narrow the list by a search first if it may be scrolled away.
  void TapRow(ResellerView* row) {
    platform::Vec2 at;
    ASSERT_TRUE(app->ui().ScreenCenterOf(*row->node(), at));
    Play(json::array({{{"do", "touch"}, {"gesture", "tap"}, {"at", {at.x, at.y}}}}));
  }

  parvel::testing::TempFolder out;
  std::unique_ptr<parvel::testing::ScreenPictures> pictures;
  // Holds a raw pointer to the pictures, so it is declared after them and destroyed before them.
  // Both refer to the app, which the base class destroys later.
  std::unique_ptr<parvel::SessionDriver> driver;
  ResellersViewController* chooser = nullptr;
  int finished = 0;
  platform::Subscriptions subs;  // last: goes first
};

// Checks the texts of each row against the model, then changes the model in place and checks that
// the rows follow.
TEST_F(ResellersChooser, RowsShowEveryResellerWithItsAddressAndDistance) {
  auto& list = *model().resellers();
  const auto rows = Rows(false);
  // The sizes must agree before the loop indexes both, so a mismatch stops the test here.
  ASSERT_EQ(rows.size(), list.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->idx(), static_cast<int>(i));
    EXPECT_EQ(rows[i]->nameText()->text(), list[i].company);
    EXPECT_EQ(rows[i]->addressText()->text(), list[i].street + " " + list[i].town);
  }
  EXPECT_FLOAT_EQ(rows[0]->rectTransform()->size().y, 170.f);
  EXPECT_NE(rows[0]->pinImage()->sprite, nullptr);
  EXPECT_NE(rows[0]->separatorImage()->sprite, nullptr);

  // A change of the list while shown rebuilds the rows with the new texts.
  const struct {
    // Distances are rounded to one decimal, so 12.345 gives 12.3 and 0.04 gives 0.0. From 9999 up
    // the distance counts as unknown: 9998.9 is still printed, 9999 is not.
    float distance;
    const char* text;
  } cases[] = {
      {12.345f, "12.3 km"}, {0.04f, "0.0 km"}, {9998.9f, "9998.9 km"}, {9999.f, "? km"}, {99999.f, "? km"}};
  // Writing to the list tells nobody; the rows change only after ListChanged(). The loop needs at
  // least five resellers in the list.
  for (size_t i = 0; i < std::size(cases); ++i) list[i].distance = cases[i].distance;
  model().ListChanged();
  // The rows are fetched again because a rebuild may replace the cells; the pointers taken earlier
  // are not used after it.
  const auto rebuilt = Rows(false);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rebuilt[i]->distanceText()->text(), cases[i].text);
  // German writes the decimal comma.
  ASSERT_TRUE(app->localization().SetLanguage("de"));
  // The distances set above are still in the list, so row 0 holds 12.345 and row 3 holds 9999, the
  // unknown value.
  model().ListChanged();
  EXPECT_EQ(Rows(false)[0]->distanceText()->text(), "12,3 km");
  EXPECT_EQ(Rows(false)[3]->distanceText()->text(), "? km");
}

TEST_F(ResellersChooser, SearchIgnoresCaseAndAccentsButNotThePostcode) {
  const size_t all = model().resellers()->size();
  // A single character does not filter yet, although "m" would not match every reseller.
  Search("m");
  EXPECT_EQ(Rows(true).size(), all) << "one character shows all";
  // The plain u has to match the ü of the town, and the capital M the small one.
  Search("munchen");
  Picture("chooser_search_munchen");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Schattenwerk Hübner"})) << "written München";
  // Folding works on the typed text too: the capitals and the Ï are reduced to "wien" before
  // comparing.
  Search("WÏEN");
  ASSERT_EQ(Rows(true).size(), 1u) << "written Wien";
  EXPECT_EQ(Rows(true)[0]->nameText()->text(), "Wintergarten Bösch");
  // Here ß has to match "ss", a change of length and not just a dropped accent.
  Search("grosse bleichen");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Jalousien Weiß"})) << "street Große Bleichen";
  ASSERT_NE(chooser->_noMatchText, nullptr);
  EXPECT_FALSE(chooser->_noMatchText->node()->activeSelf());
  // An ö folds to o, not to "oe", so this spelling finds nothing, while "konigsallee" below finds
  // the street. The pair pins down which folding is used.
  Search("koenigsallee");
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(chooser->_noMatchText->node()->activeInHierarchy()) << "no blank list";
  EXPECT_EQ(chooser->_noMatchText->text(), "No reseller found for “koenigsallee”");
  Picture("chooser_no_match");
  Search("konigsallee");
  EXPECT_EQ(Shown().size(), 1u) << "street Königsallee";
  // Uses a postcode that is in the list, so an empty result can only mean that the field is left
  // out of the search.
  Search(model().resellers()->front().zip);
  EXPECT_TRUE(Shown().empty()) << "the postcode is not searched";
  Search("");
  EXPECT_EQ(Rows(true).size(), all);
  EXPECT_FALSE(chooser->_noMatchText->node()->activeSelf());
}

TEST_F(ResellersChooser, SelectingWhileSearchingPicksTheResellerOfTheWholeList) {
  const auto& list = *model().resellers();
  // Stops at list.size() when no reseller is in Augsburg, which the assertion below reports.
  size_t expected = 0;
  while (expected < list.size() && list[expected].town != "Augsburg") ++expected;
  ASSERT_LT(expected, list.size());
  Search("augsb");
  ASSERT_EQ(Rows(true).size(), 1u);
  // The tapped row is the first one shown, so a selection by shown position would give 0 instead
  // of its place in the whole list.
  TapRow(Rows(true)[0]);
  EXPECT_EQ(model().selectedResellerIdx(), static_cast<int>(expected));
  EXPECT_EQ(finished, 1);
  Settle();
  // Only the pointer is compared; the chooser is not dereferenced once it has finished.
  EXPECT_NE(Top<ResellersViewController>(), chooser);
}

TEST_F(ResellersChooser, APositionArrivingWhileShownReordersTheRows) {
  // Entering this state with the chooser on screen brings the position in; the 3 s that follow,
  // 135 frames, give it time to arrive and the list time to be sorted.
  appController().ChangeState(app->assets().Get<parvel::AppState>("state.PriceRequest"));
  Run(3.0);
  Picture("chooser_nearest_first");
  // Taken after the reorder, so that row 0 is the nearest reseller.
  const auto rows = Rows(false);
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows[0]->addressText()->text().find("München"), std::string::npos);
  EXPECT_NE(rows[0]->distanceText()->text(), "? km");
}

TEST_F(ResellersChooser, ASearchAfterAReorderReadsTheNewOrder) {
  Search("munchen");
  ASSERT_EQ(Shown(), (std::vector<std::string>{"Schattenwerk Hübner"}));
  appController().ChangeState(app->assets().Get<parvel::AppState>("state.PriceRequest"));
  Run(3.0);
  // Emptying the box makes the second "munchen" a new search over the reordered list. Search data
  // kept by the old index would now show another company.
  Search("");
  Search("munchen");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Schattenwerk Hübner"}));
}

}  // namespace

namespace {

class ResellersChooserInGerman : public ResellersChooser {
 protected:
  ResellersChooserInGerman() : ResellersChooser("de") {}
  static constexpr int kFillTo = 76;
};

// Every company name of the German chooser is drawn in full, also when the glyphs of the frame's
// texts do not all fit the glyph atlas as it stands: large texts drawn after the chooser in the
// same frame fill it.
TEST_F(ResellersChooserInGerman, EveryNameIsDrawnInFullWhenTheGlyphAtlasFills) {
  // The chooser drawn with an empty atlas, and with ones that texts drawn before have nearly
  // filled, each a little more, so that its glyphs overflow them somewhere halfway through.
  const auto draw = [this](int fillTo) {
    // Each call makes its own backend, so glyphs from one draw do not take up room in the next
    // one's atlas.
    std::unique_ptr<platform::gles::GlesBackend> backend;
    try {
      backend = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError& e) {
      ADD_FAILURE() << "OpenGL ES through EGL cannot start here: " << e.what();
      // The empty image fails the height check in the test, which ends it before pixels are read.
      return platform::RgbImage();
    }
    platform::RenderSystem renderer(app->world(), *backend, app->renderSettings());
    platform::UiDrawList frame;
    // The renderer keeps the address of frame, so the assignment further down changes what it
    // draws without setting the list again.
    renderer.SetUiDrawList(&frame);
    // Each size needs its own glyphs. A limit of 68 adds three texts (60, 64, 68), 80 adds six,
    // and 0 adds none, which gives the reference picture.
    for (int size = 60; size <= fillTo; size += 4) {
      platform::UiText filler;
      filler.min = {0.f, 0.f};
      filler.max = {1080.f, 1900.f};
      filler.fontSize = static_cast<float>(size);
      filler.runs = {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789", false}};
      frame.AddText(filler);
    }
    if (!frame.items.empty()) renderer.RenderNow();
    // Replaces the filler texts with the chooser, so they are not in the captured picture, but
    // their glyphs have already taken up the atlas.
    frame = app->ui().BuildDrawList();
    renderer.RenderNow();
    return renderer.Capture();
  };
  const platform::RgbImage alone = draw(0);
  ASSERT_EQ(alone.height, app->screen().height());
  const float k =
      app->world().GroupRoot("ReleaseUI")->GetComponentInChildren<platform::Canvas>()->scaleFactor();
  for (int fillTo : {68, 72, 76, 80}) {
    SCOPED_TRACE(fillTo);
    const platform::RgbImage pressed = draw(fillTo);
    ASSERT_EQ(pressed.height, alone.height);
    int rows = 0;
    for (ResellerView* row : Rows(true)) {
      const platform::UiBox box =
          row->nameText()->node()->GetComponent<platform::RectTransform>()->CanvasRect();
      // Canvas units become pixels through the scale factor, with y still counted from the bottom.
      const platform::Vec2 lo = box.min * k, hi = box.max * k;
      if (lo.y < 0.f || hi.y > static_cast<float>(pressed.height)) continue;  // scrolled out of view
      ++rows;
      // The name as drawn with room in the atlas: its ink, and the same pixels under pressure.
      int ink = 0, changed = 0, all = 0;
      for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
          const int top = pressed.height - 1 - y;  // rows run from the top of the picture
          const platform::Vec3 was = alone.At(x, top), is = pressed.At(x, top);
          // Counts bright pixels, those whose three channels add up to more than 2.2. The
          // comparison adds 0 or 1.
          ink += was.x + was.y + was.z > 2.2f;
          changed += glm::length(was - is) > 0.1f;
          ++all;
        }
      // The ink check keeps a blank name from passing as unchanged. Up to one percent of the box
      // may differ: of 12,000 pixels, fewer than 120.
      EXPECT_GT(ink, 200) << row->nameText()->text();
      EXPECT_LT(changed, all / 100) << row->nameText()->text();
    }
    // Rows out of view are skipped above, so this makes sure enough names were compared.
    EXPECT_GE(rows, 6);
  }
}

}  // namespace
