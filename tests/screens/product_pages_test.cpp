// The four product tab pages on a live product controller with models made for the cases: the
// model grid and its colour carry-over, the colour rows and their tabs, one slider per movement,
// and the date and time sliders writing the scene time.
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/analytics_tracking_controller.h"
#include "composition/register_types.h"
#include "platform/content/asset_database.h"
#include "platform/device/device_clock.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/services/analytics.h"
#include "platform/services/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "product/animation_identifier.h"
#include "product/box_volume.h"
#include "product/color_applicant.h"
#include "product/color_identifier.h"
#include "product/color_scheme.h"
#include "product/procedural_animator.h"
#include "product/product.h"
#include "product/product_controller.h"
#include "product/product_family.h"
#include "screens/label_slider_view.h"
#include "screens/product_animation_view_controller.h"
#include "screens/product_color_view.h"
#include "screens/product_color_view_controller.h"
#include "screens/product_time_view_controller.h"
#include "screens/product_type_view.h"
#include "screens/product_type_view_controller.h"
#include "state/app_controller.h"
#include "sun/scene_time.h"
#include "test_support.h"
#include "ui/ui_collection_view.h"
#include "ui/ui_radio_element.h"

namespace parvel {
namespace {

using platform::Node;
using platform::Vec2;

// Takes the place of a real movement and only remembers the last value it was given. The start
// value of -1 lies outside the 0 to 1 values the tests use, so an animator that was never driven
// can be told from one driven to 0.
struct RecordingAnimator : platform::ComponentOf<RecordingAnimator, ProceduralAnimator> {
  float last = -1.f;
  void Animate(float value) override { last = value; }
};

// Each test gets a fresh world with one family of three models, the first of them selected and
// visible. A test then makes its page with Page, sets any layout fields it cares about, calls
// OnWillAppear itself and compares the page with what pc reports and what the live product wears.
class ProductPagesTest : public ::testing::Test {
 protected:
  ProductPagesTest() {
    // The registry is shared by the whole process, so it is emptied before anything is bound;
    // bindings left from elsewhere would otherwise mix with this fixture's.
    platform::Registry::Get().Reset();
    RegisterAllTypes(db);
    db.LoadAssets();
    // Gives SCHEME_A to SCHEME_F one material each, all for the same slot. Since no two schemes
    // share a material, the material pointer found on a part tells which scheme was applied.
    for (int i = 0; i < 6; ++i) {
      schemes[i]._schemeName = "SCHEME_" + std::string(1, static_cast<char>('A' + i));
      schemes[i]._referenceImage = "catalogue/swatches/frame_ral7016.png";
      schemes[i]._colorCouples.push_back({&slot, std::make_shared<platform::Material>()});
    }
    // The letters let the model lists below be read as tables. The same scheme objects appear in
    // several models at different places: A is at index 0 in TwoSets but at index 1 in OneSet,
    // which is what the carry-over cases rest on.
    const ColorScheme *A = &schemes[0], *B = &schemes[1], *C = &schemes[2], *D = &schemes[3],
                      *E = &schemes[4], *F = &schemes[5];
    // The order of these three calls fixes the product indexes used throughout the tests: TwoSets
    // is 0, OneSet is 1 and OtherTwoSets is 2. Adding a model in between would shift them.
    AddModel("TwoSets", {{A, B, C}, {D, E}}, {&arms, &slats});
    AddModel("OneSet", {{C, A}}, {});
    AddModel("OtherTwoSets", {{A, B}, {E, D, F}}, {&arms});
    family._familyName = "FAMILY";

    platform::Container& project = platform::Registry::Get().project();
    project.BindInstance(&world);
    project.BindInstance(&db);
    project.BindInstance(&analytics);
    project.BindInstance(&localization);
    project.BindInstance(&screen);
    // Bound under the base type, so code that asks for a DeviceClock receives the simulated one.
    project.BindInstance<platform::DeviceClock>(&clock);
    // A fixed moment keeps the tests independent of the machine's time; the date and time test
    // sets its own moments over it.
    clock.SetLocalSeconds(DateTime{2025, 7, 15, 10, 30, 0}.ToSeconds());

    auto root = std::make_unique<Node>("AR");
    app = root->AddChild("AppController")->AddComponent<AppController>();
    tracking = root->AddChild("Analytics")->AddComponent<AnalyticsTrackingController>();
    pc = root->AddChild("ProductController")->AddComponent<ProductController>();
    pc->_productFamilies = {&family};
    Node* canvas = root->AddChild("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::RectTransform>();
    canvas_ = canvas;
    // The three controllers are bound in the container of the AR group before the tree is attached
    // and stepped, so they can already be resolved when its components start to run.
    platform::Container& ar = platform::Registry::Get().ContainerFor("AR");
    ar.BindInstance(app);
    ar.BindInstance(tracking);
    ar.BindInstance(pc);
    // Ownership of the tree passes to the world here. The raw pointers taken above stay valid,
    // because moving the unique_ptr does not move the nodes.
    world.AttachGroup("AR", std::move(root));
    world.Step();
    // The family comes first because a product index only has meaning within the selected family's
    // list.
    pc->SetSelectedFamilyIdx(0);
    pc->SetSelectedProductIdx(0);
    pc->SetVisible(true);
  }
  // The destructor's body runs before the members are destroyed, so the registry lets go of its
  // pointers to world, db, analytics and the rest while they still exist.
  ~ProductPagesTest() override { platform::Registry::Get().Reset(); }

  // Builds a model template and lists it in the family. Each colour set gets a child named "Part"
  // plus the set's index, with its own renderer and applicant; each movement gets a "Moving" child
  // with a recording animator, in the order of the list. An empty animations list gives a model
  // with nothing to move.
  void AddModel(const std::string& name, const std::vector<std::vector<const ColorScheme*>>& sets,
                const std::vector<const AnimationIdentifier*>& animations) {
    auto root = std::make_unique<Node>(name);
    root->AddComponent<BoxVolume>()->size = platform::Vec3(2.f, 1.f, 0.5f);
    auto* p = root->AddComponent<Product>();
    p->_animationIdentifiers = animations;
    for (size_t set = 0; set < sets.size(); ++set) {
      p->_colorSchemesSets.push_back({"SET_" + std::to_string(set), sets[set]});
      Node* part = root->AddChild("Part" + std::to_string(set));
      auto* r = part->AddComponent<platform::MeshRenderer>();
      r->materials.push_back(std::make_shared<platform::Material>());
      auto* a = part->AddComponent<ColorApplicant>();
      a->_identifier = &slot;
      // Ties this part to one set. All parts share the same slot, so the set index is what keeps a
      // choice in set 1 from being expected on the part of set 0.
      a->_setIndex = static_cast<int>(set);
      a->_renderer = r;
    }
    for (const AnimationIdentifier* id : animations)
      root->AddChild("Moving")->AddComponent<RecordingAnimator>()->_identifier = id;
    // The family keeps a plain pointer to the template, so it must be taken before the move into
    // models, after which root is null. The models vector keeps the template alive for the rest of
    // the test.
    family._products.push_back(
        {"catalogue/icons/awning_casa.png", "TITLE_" + name, "TYPE_" + name, root.get()});
    models.push_back(std::move(root));
  }
  // A page made from its template as the tab screen makes it: prepared, then loaded.
  template <typename T>
  T* Page(const std::string& id) {
    // The page is returned before it has appeared: OnWillAppear is left to the test, so that sizes
    // and spacings can be changed first and are then picked up by the layout.
    Node* n = world.Instantiate(db.Template(id), canvas_);
    auto* page = n->GetComponent<T>();
    page->ManualStart();
    page->OnDidLoad();
    n->SetActive(true);
    return page;
  }
  // Reads the material from the product now live under pc, not from the template, so after a
  // change of model it looks at the new one. The set must exist in that model, as the part is
  // found by name and used at once.
  std::shared_ptr<platform::Material> MaterialOfSet(int set) const {
    return pc->transform()
        ->Find("Part" + std::to_string(set))
        ->GetComponent<platform::MeshRenderer>()
        ->materials[0];
  }
  // Returns the index of the single active mark, -1 when none is active and -2 when there are
  // several. With marks 0 and 2 active, checked goes from -1 to 0 and then to -2, and it stays at
  // -2 whatever follows, so a double selection can't pass for a valid index.
  static int Checked(const std::vector<Node*>& marks) {
    int checked = -1;
    for (size_t i = 0; i < marks.size(); ++i)
      if (marks[i]->activeSelf()) checked = checked == -1 ? static_cast<int>(i) : -2;
    return checked;
  }

  // Declared before analytics, which takes its file path from it. Members are destroyed in reverse
  // order, so the folder also outlives the object that was given that path.
  parvel::testing::TempFolder data;
  platform::LogCapture quiet;
  platform::World world;
  platform::AssetDatabase db{PARVEL_CONTENT_DIR};
  platform::Analytics analytics{data.path() / "analytics.jsonl", [] { return 0.0; }};
  platform::Localization localization{std::filesystem::path(PARVEL_CONTENT_DIR) / "localization", "en"};
  platform::Screen screen{1080, 1920};
  platform::SimulatedDeviceClock clock;
  // The one slot that schemes and parts refer to by address; FindMaterial is asked for this very
  // object.
  ColorIdentifier slot;
  ColorScheme schemes[6];
  AnimationIdentifier arms, slats;
  ProductFamily family;
  std::vector<std::unique_ptr<Node>> models;
  // Plain pointers into the tree that the world owns; the fixture must not delete them.
  AppController* app = nullptr;
  AnalyticsTrackingController* tracking = nullptr;
  ProductController* pc = nullptr;
  Node* canvas_ = nullptr;
};

// --- the model grid ------------------------------------------------------------------------------

TEST_F(ProductPagesTest, ChangingTheModelCarriesTheColoursOver) {
  auto* page = Page<ProductTypeViewController>("ui/pages/ProductType");
  page->OnWillAppear();
  ASSERT_EQ(page->_productTypeCollectionView->cells().size(), 3u);
  // The numbers are scheme indexes within each set. In the first case 0 and 1 choose A and E in
  // TwoSets; OneSet lists C then A, so A is expected at index 1 and the choice of E has no set to
  // go to. In the fourth case C is missing from {A, B}, so set 0 falls back to 0, while E is found
  // at 0 in {E, D, F}.
  struct Case {
    const char* what;
    int from;
    std::vector<int> chosen;  // per set of the old model
    int to;
    std::vector<int> expected;  // per set of the new model
  } cases[] = {
      {"two sets to one: set 0 only, at its place in the new list", 0, {0, 1}, 1, {1}},
      {"one set to two: set 1 starts at its first scheme", 1, {1}, 2, {0, 0}},
      {"a scheme at another position", 0, {1, 0}, 2, {1, 1}},
      {"a scheme the new model lacks", 0, {2, 1}, 2, {0, 0}},
      {"the model in use tapped again: a fresh model with the same colours", 0, {1, 1}, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc->SetSelectedProductIdx(c.from);
    for (size_t s = 0; s < c.chosen.size(); ++s) pc->SelectColorSchemeOfSet(c.chosen[s], static_cast<int>(s));
    // Kept only to compare addresses. The last case changes to the index already in use, and even
    // there a different product node is expected.
    const Node* before = pc->transform();
    page->ChangeProduct(c.to);
    EXPECT_EQ(pc->selectedProductIdx(), c.to);
    EXPECT_NE(pc->transform(), before);
    // Fatal on a mismatch, since the loop below uses the expected sets to index into the model's.
    ASSERT_EQ(pc->colorSchemesSetsCount(), static_cast<int>(c.expected.size()));
    for (size_t s = 0; s < c.expected.size(); ++s) {
      const int set = static_cast<int>(s);
      EXPECT_EQ(pc->GetSelectedColorSchemeIdxOfSet(set), c.expected[s]) << "set " << s;
      // The index alone could be right while the part still wears its old material, so the pointer
      // on the renderer is compared with the chosen scheme's own.
      EXPECT_EQ(MaterialOfSet(set),
                pc->GetColorSchemes(set)[static_cast<size_t>(c.expected[s])]->FindMaterial(&slot));
    }
  }
  // Each change is reported with the family, the model and its title term.
  std::ifstream in(data.path() / "analytics.jsonl");
  std::vector<nlohmann::json> selected;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    // Other events may share the file, so only the model changes are picked out.
    if (j["name"] == "SelectedProduct") selected.push_back(j["parameters"]);
  }
  // One for each of the five ChangeProduct calls. The direct SetSelectedProductIdx calls, in the
  // fixture and at the start of each case, must add none.
  ASSERT_EQ(selected.size(), 5u);
  EXPECT_EQ(selected[0]["productControllerSelectedFamilyIdx"], 0);
  EXPECT_EQ(selected[0]["productControllerSelectedProductIdx"], 1);
  EXPECT_EQ(selected[0]["productControllerSelectedProductTitle"], "TITLE_OneSet");
}

TEST_F(ProductPagesTest, TheGridShowsEveryModelAndChecksTheOneInUse) {
  auto* page = Page<ProductTypeViewController>("ui/pages/ProductType");
  page->OnWillAppear();
  const auto cells = page->_productTypeCollectionView->cells();
  ASSERT_EQ(cells.size(), 3u);
  std::vector<Node*> marks;
  // The mark nodes are collected once and read again after the tap, so the selection has to move
  // within the existing cells.
  for (auto* cell : cells) marks.push_back(cell->GetComponent<UIRadioElement>()->checkMark());
  EXPECT_EQ(Checked(marks), 0);
  auto* view = dynamic_cast<ProductTypeView*>(cells[2]);
  EXPECT_EQ(view->titleText()->text(), "TITLE_OtherTwoSets");
  EXPECT_TRUE(view->iconImage()->texture);
  view->button()->Click();  // the customer taps the third model
  EXPECT_EQ(pc->selectedProductIdx(), 2);
  EXPECT_EQ(Checked(marks), 2);
  // The next appearance rebuilds the grid only because the model changed... and then not again.
  page->OnWillAppear();
  world.Step();
  const auto rebuilt = page->_productTypeCollectionView->cells();
  page->OnWillAppear();
  // The lists hold cell pointers, so equality means the same cells were kept, not just equal ones
  // made again.
  EXPECT_EQ(page->_productTypeCollectionView->cells(), rebuilt);
}

// --- the colour rows -----------------------------------------------------------------------------

TEST_F(ProductPagesTest, ColourStripsAreLaidOutFromTheirIndentsAndSpacings) {
  auto* page = Page<ProductColorViewController>("ui/pages/ProductColor");
  // Set before OnWillAppear, which lays the row out from them.
  page->_frontSetElementSize = 100.f;
  page->_frontIndent = 20.f;
  page->_frontSpacing = 10.f;
  page->OnWillAppear();
  const auto cells = page->cells(0);
  ASSERT_EQ(cells.size(), 3u);
  // Each x is the indent plus i times size and spacing: 20, 20 + 110 = 130 and 20 + 220 = 240.
  const float xs[] = {20.f, 130.f, 240.f};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cells[i]->rectTransform()->anchoredPosition(), Vec2(xs[i], 0.f)) << i;
    EXPECT_EQ(cells[i]->rectTransform()->size(), Vec2(100.f, 100.f));
    EXPECT_EQ(cells[i]->idx(), static_cast<int>(i));
  }
  // The indent counts at both ends: 20 + 3 * 100 + 2 * 10 + 20 = 360.
  EXPECT_FLOAT_EQ(page->_productColorConentRectTransform->sizeDelta().x, 360.f);
  EXPECT_EQ(page->cells(1).size(), 2u);
  EXPECT_TRUE(page->_whiteBoxBack->activeSelf());
  EXPECT_EQ(page->_frontTitle->text(), "SET_0");
}

TEST_F(ProductPagesTest, SwatchesRecolourAndTheRowsStayUntilTheModelChanges) {
  auto* page = Page<ProductColorViewController>("ui/pages/ProductColor");
  page->OnWillAppear();
  // Asks the page for its cells on each call, so the marks are right even if a row has been
  // rebuilt in between.
  auto marks = [&](int set) {
    std::vector<Node*> out;
    for (auto* cell : page->cells(set)) out.push_back(cell->radioElement()->checkMark());
    return out;
  };
  EXPECT_EQ(Checked(marks(0)), 0);
  EXPECT_EQ(Checked(marks(1)), 0);
  // The back row's tab is not up here: its swatch's operation, as a tap there runs it.
  page->ChangeColorScheme(1, 1);
  EXPECT_EQ(pc->GetSelectedColorSchemeIdxOfSet(1), 1);
  // Set 1 of TwoSets is {D, E}, so index 1 is E, which is schemes[4].
  EXPECT_EQ(MaterialOfSet(1), schemes[4]._colorCouples[0]._material);
  EXPECT_EQ(Checked(marks(1)), 1);
  page->ChangeColorScheme(1, 1);  // the same swatch again: nothing moves
  EXPECT_EQ(Checked(marks(1)), 1);

  // Opened again for the same model: the very same cells, the marks where they were.
  const auto front = page->cells(0);
  page->OnWillAppear();
  world.Step();
  EXPECT_EQ(page->cells(0), front);
  EXPECT_EQ(Checked(marks(1)), 1);

  // A model with one set: the front row alone, the front tab up, even when the back one was.
  page->OnColorSetBack();
  EXPECT_FALSE(page->frontTabUp());
  // The model is changed behind the page's back, so the page can only notice it at its next
  // OnWillAppear.
  pc->SetSelectedProductIdx(1);
  page->OnWillAppear();
  EXPECT_TRUE(page->frontTabUp());
  EXPECT_FALSE(page->_whiteBoxBack->activeSelf());
  EXPECT_EQ(page->cells(0).size(), 2u);
}

// A row wider than the screen scrolls sideways under a drag and stops at either end; once it
// fits, it does not move.
TEST_F(ProductPagesTest, AStripWiderThanTheScreenScrollsSidewaysWithinItsEnds) {
  auto* page = Page<ProductColorViewController>("ui/pages/ProductColor");
  // The three swatches alone now take 1800 units; the check below confirms that the row is wider
  // than its view.
  page->_frontSetElementSize = 600.f;
  page->OnWillAppear();
  world.Step();
  platform::RectTransform* wide = page->_productColorConentRectTransform;
  auto* scroll = wide->node()->parent()->GetComponent<platform::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  const platform::UiBox view = scroll->node()->GetComponent<platform::RectTransform>()->CanvasRect();
  ASSERT_GT(wide->CanvasRect().size().x, view.size().x);
  const float start = wide->CanvasRect().min.x;
  EXPECT_NEAR(start, view.min.x, 0.5f);
  scroll->OnDrag(platform::PointerEvent{.canvasDelta = {-300.f, 40.f}});
  EXPECT_NEAR(wide->CanvasRect().min.x, start - 300.f, 0.5f);
  // A distance far past the end must be cut so that the row's right edge meets the view's right
  // edge, leaving no gap.
  scroll->ScrollBy({-1e4f, 0.f});
  EXPECT_NEAR(wide->CanvasRect().max.x, view.max.x, 0.5f);
  scroll->ScrollBy({1e4f, 0.f});
  EXPECT_NEAR(wide->CanvasRect().min.x, start, 0.5f);

  page->_frontSetElementSize = 100.f;
  // The new size takes effect only once the row is laid out again.
  page->ReloadColors(0);
  world.Step();
  const float at = wide->CanvasRect().min.x;
  ASSERT_LT(wide->CanvasRect().size().x, view.size().x);
  scroll->ScrollBy({-300.f, 0.f});
  EXPECT_FLOAT_EQ(wide->CanvasRect().min.x, at);
}

TEST_F(ProductPagesTest, TheBackTabTwiceInARowPlaysTheClipOnce) {
  auto* page = Page<ProductColorViewController>("ui/pages/ProductColor");
  page->OnWillAppear();
  platform::ClipPlayer* clip = page->_frontTabAnimation;
  const char* name = ProductColorViewController::kfrontTabClip;
  page->OnColorSetBack();
  EXPECT_TRUE(clip->IsPlaying(name));
  // Lets the clip move off its start; at time 0 a restart by the second call could not be noticed.
  world.RunFrames(3);
  const float t = clip->time(name);
  EXPECT_GT(t, 0.f);
  page->OnColorSetBack();
  // An unchanged time and a forward speed show that the second call neither restarted nor reversed
  // the clip.
  EXPECT_FLOAT_EQ(clip->time(name), t);
  EXPECT_FLOAT_EQ(clip->speed(name), 1.f);
  page->OnColorSetFront();  // back to the front row: the clip runs backwards from its end
  EXPECT_FLOAT_EQ(clip->speed(name), -1.f);
  EXPECT_FLOAT_EQ(clip->normalizedTime(name), 1.f);
  world.RunFrames(30);
  EXPECT_TRUE(page->_productColorConentRectTransform->node()->activeInHierarchy());
}

// --- the movements -------------------------------------------------------------------------------

TEST_F(ProductPagesTest, OneSliderPerMovementMovesTheProduct) {
  auto* page = Page<ProductAnimationViewController>("ui/pages/ProductAnimation");
  // Moved before the page appears, so the second slider has to take its start from the controller,
  // while the untouched movement shows 1.
  pc->Animate(&slats, 0.25f);
  page->OnWillAppear();
  const auto rows = page->_productAnimationCollectionView->cells();
  ASSERT_EQ(rows.size(), 2u);
  auto* second = dynamic_cast<LabelSliderView*>(rows[1]);
  EXPECT_FLOAT_EQ(dynamic_cast<LabelSliderView*>(rows[0])->slider()->value(), 1.f);  // never moved
  EXPECT_FLOAT_EQ(second->slider()->value(), 0.25f);
  second->slider()->SetValue(0.f);
  EXPECT_FLOAT_EQ(pc->GetAnimationValue(&slats), 0.f);
  auto animators = pc->transform()->GetComponentsInChildren<RecordingAnimator>(true);
  // The Moving children were added in the order arms, slats, so index 1 is the animator of slats.
  // This shows the slider's value reaching the product itself, not only the controller's record.
  EXPECT_FLOAT_EQ(animators[1]->last, 0.f);
  // The panel fits the rows.
  const float content = page->_productAnimationCollectionView->contentSize().y;
  EXPECT_GT(content, 0.f);
  EXPECT_FLOAT_EQ(page->_backgroundRectTransform->sizeDelta().y,
                  page->_topPadding + content + page->_bottomPadding);

  // A model without movements: no rows, the panel keeps its size.
  const float panel = page->_backgroundRectTransform->sizeDelta().y;
  pc->SetSelectedProductIdx(1);
  page->OnWillAppear();
  world.Step();
  EXPECT_TRUE(page->_productAnimationCollectionView->cells().empty());
  EXPECT_FLOAT_EQ(page->_backgroundRectTransform->sizeDelta().y, panel);
}

// --- the date and time ---------------------------------------------------------------------------

TEST_F(ProductPagesTest, TheSlidersStartAtThePhonesClockAndRewriteTheWholeSceneTime) {
  // Both sliders count from 1. The minute is hour * 60 + minute + 1, so 00:00 gives 1, 23:59 gives
  // 1440 and 09:05 gives 546. Day 60 is 1 March in 2025 but 29 February in the leap year 2024, so
  // the label and the last day must follow the year.
  struct Case {
    DateTime now;
    float day, minute, lastDay;
    const char* dayLabel;
    const char* timeLabel;
  } cases[] = {
      {{2025, 3, 1, 0, 0, 0}, 60, 1, 365, "01.03", "00:00"},
      {{2024, 2, 29, 23, 59, 30}, 60, 1440, 366, "29.02", "23:59"},
      {{2024, 12, 31, 9, 5, 0}, 366, 546, 366, "31.12", "09:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.ToString());
    // The clock is set before the page is made, as the sliders take their start from it.
    clock.SetLocalSeconds(c.now.ToSeconds());
    auto* page = Page<ProductTimeViewController>("ui/pages/ProductTime");
    SceneTime* time = page->_sceneTime;
    page->OnWillAppear();
    const auto rows = page->_productAnimationCollectionView->cells();
    ASSERT_EQ(rows.size(), 2u);
    auto* timeRow = dynamic_cast<LabelSliderView*>(rows[0]);
    auto* dayRow = dynamic_cast<LabelSliderView*>(rows[1]);
    EXPECT_FLOAT_EQ(timeRow->slider()->value(), c.minute);
    EXPECT_FLOAT_EQ(dayRow->slider()->value(), c.day);
    EXPECT_FLOAT_EQ(dayRow->slider()->maxValue(), c.lastDay);
    EXPECT_EQ(dayRow->TitleLabel(), c.dayLabel);
    EXPECT_EQ(timeRow->TitleLabel(), c.timeLabel);
    EXPECT_EQ(timeRow->TitleString(), "Time of day");
    DateTime minute = c.now;
    // Seconds are dropped from the scene time: 23:59:30 becomes 23:59:00.
    minute.second = 0;
    EXPECT_EQ(time->sceneTime, minute);

    // 21 June at 9:00, then 17:00: each slider writes the whole date and time.
    dayRow->slider()->SetValue(static_cast<float>(DateTime{c.now.year, 6, 21}.dayOfYear()));
    // Only the date moves; the hour and minute are still those of the clock.
    EXPECT_EQ(time->sceneTime, (DateTime{c.now.year, 6, 21, c.now.hour, c.now.minute, 0}));
    // The extra 1 is the slider's offset: 541 stands for 9:00. The date set by the other slider
    // must survive.
    timeRow->slider()->SetValue(9 * 60 + 1);
    EXPECT_EQ(time->sceneTime, (DateTime{c.now.year, 6, 21, 9, 0, 0}));
    EXPECT_EQ(dayRow->TitleLabel(), "21.06");
    timeRow->slider()->SetValue(17 * 60 + 1);
    EXPECT_EQ(time->sceneTime, (DateTime{c.now.year, 6, 21, 17, 0, 0}));
    EXPECT_EQ(timeRow->TitleLabel(), "17:00");
    // Each case makes its own page, so this one is released and the world stepped before the next
    // clock value is set.
    world.Release(page->node());
    world.Step();
  }
}

}  // namespace
}  // namespace parvel
