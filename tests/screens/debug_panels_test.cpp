// The development panels: their handlers as a table through the frame loop, the debug panel's
// control groups per state, and its gestures (horizontal and vertical pinch, a one-finger drag
// along the wall) on a hand-built AR group with real touches and camera.
#include "screens/debug_ui.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/analytics_tracking_controller.h"
#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/input/touch_input.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/analytics.h"
#include "platform/ui/graphic.h"
#include "product/animation_identifier.h"
#include "product/box_volume.h"
#include "product/color_applicant.h"
#include "product/color_identifier.h"
#include "product/color_scheme.h"
#include "product/procedural_animator.h"
#include "product/product.h"
#include "product/product_controller.h"
#include "product/product_family.h"
#include "screens/test_product_ui.h"
#include "state/app_controller.h"
#include "state/app_state.h"
#include "support/product_test_parts.h"
#include "test_support.h"

namespace parvel {
namespace {

using platform::Node;
using platform::Vec2;
using platform::Vec3;

using testing::RecordingAnimator;

// Compares axis by axis, so the tolerance bounds each component and not the distance. A mismatch
// is reported from inside this helper, which is why the tables set a SCOPED_TRACE naming the case
// before they call it.
void ExpectVecNear(const Vec3& got, const Vec3& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// An AR group with the nodes the panels look for, three models (a blind without movements, one
// with two, an awning with one; three colours in each of two sets) and either panel beside it.
struct PanelScene {
  PanelScene() {
    // The registry is reached through Get() and outlives a scene, so bindings left by an earlier
    // one are dropped before this one adds its own.
    platform::Registry::Get().Reset();
    for (int i = 0; i < 3; ++i) {
      schemes[i]._schemeName = "SCHEME_" + std::to_string(i);
      // All three schemes colour the same slot, each with a material of its own. Every
      // ColorApplicant made in AddModel names that slot too, so a scheme change concerns every
      // part of its set.
      schemes[i]._colorCouples.push_back({&slot, std::make_shared<platform::Material>()});
    }
    // The names must differ: the control group test compares the panel's label with them to tell
    // which state is shown.
    products._stateName = "DebugProducts";
    sizes._stateName = "DebugSizes";
    colors._stateName = "DebugColors";
    movements._stateName = "DebugAnimations";
    testing._stateName = "TestProduct";
    // These calls fix the indices the cases use: family 0 holds Blind (0) and Animated (1), family
    // 1 holds Awning (0). Changing the order changes which product a case gets.
    AddModel(0, "Blind", {});
    AddModel(0, "Animated", {&arms, &slats});
    AddModel(1, "Awning", {&arms});

    // Everything is bound before a group is attached, so components that look up these services
    // when their group comes alive can find them.
    platform::Container& project = platform::Registry::Get().project();
    project.BindInstance(&world);
    project.BindInstance(&db);
    project.BindInstance(&analytics);
    project.BindInstance(&scenes);
    project.BindInstance(&touches);
    touches.AttachTo(world);

    auto root = std::make_unique<Node>("AR");
    Node* cameraNode = root->AddChild("AR Camera");
    cameraNode->SetPosition(Vec3(0.f, 1.5f, 0.f));
    camera = cameraNode->AddComponent<platform::Camera>();
    app = root->AddChild("AppController")->AddComponent<AppController>();
    app->_initalAppState = &products;
    auto* tracking = root->AddChild("Analytics")->AddComponent<AnalyticsTrackingController>();
    pc = root->AddChild("ProductController")->AddComponent<ProductController>();
    // The families are members of this scene and are only pointed to here. They were filled by
    // AddModel above.
    pc->_productFamilies = {&families[0], &families[1]};
    platform::Container& ar = platform::Registry::Get().ContainerFor("AR");
    ar.BindInstance(app);
    ar.BindInstance(tracking);
    ar.BindInstance(camera);
    ar.BindInstance(pc);
    // Moving the unique_ptr hands over ownership but leaves the nodes where they are, so camera,
    // app and pc still point at the right components afterwards.
    world.AttachGroup("AR", std::move(root));
    world.Step();
  }
  // The destructor body runs before the members are destroyed, so touch input is detached and the
  // registry emptied while the world and the bound objects still exist.
  ~PanelScene() {
    touches.Detach();
    platform::Registry::Get().Reset();
  }

  // Builds a model whose scales are easy to work out. The box is 2 x 1 x 0.5, so the smallest
  // height of 0.25 means a y scale of 0.25 / 1 = 0.25, and the default width of 2 equals the box's
  // width, which goes with the x scale of 1 the cases start from.
  void AddModel(int family, const std::string& name, std::vector<const AnimationIdentifier*> animations) {
    auto root = std::make_unique<Node>(name);
    root->AddComponent<BoxVolume>()->size = Vec3(2.f, 1.f, 0.5f);
    auto* p = root->AddComponent<Product>();
    p->_minSize = Vec3(0.5f, 0.25f, 0.1f);
    p->_maxSize = Vec3(8.f, 4.f, 2.f);
    p->_defaultWidth = 2.f;
    p->_animationIdentifiers = animations;
    // Both sets offer the same schemes and their parts use the same slot, so only _setIndex
    // separates them. This lets the colour case check that choosing for set 0 leaves set 1 alone.
    for (int set = 0; set < 2; ++set) {
      p->_colorSchemesSets.push_back({"SET", {&schemes[0], &schemes[1], &schemes[2]}});
      Node* part = root->AddChild("Part" + std::to_string(set));
      auto* r = part->AddComponent<platform::MeshRenderer>();
      r->materials.push_back(std::make_shared<platform::Material>());
      auto* a = part->AddComponent<ColorApplicant>();
      a->_identifier = &slot;
      a->_setIndex = set;
      a->_renderer = r;
    }
    // One child for each identifier, in list order. Animator(0) counts on the first identifier's
    // animator being found first.
    for (const AnimationIdentifier* id : animations)
      root->AddChild("Moving")->AddComponent<RecordingAnimator>()->_identifier = id;
    // The family keeps a raw pointer while models owns the node. The pointer has to be taken
    // before the move on the next line, which leaves root empty.
    families[family]._products.push_back({"", "TITLE_" + name, "TYPE_" + name, root.get()});
    models.push_back(std::move(root));
  }

  // The debug panel in a group of its own; it finds the AR group loaded and sets up at once.
  DebugUI& AddDebugPanel(int family, int product) {
    auto root = std::make_unique<Node>("debug");
    Node* panel = root->AddChild("Panel");
    auto* ui = panel->AddComponent<DebugUI>();
    ui->_stateName = panel->AddChild("StateName")->AddComponent<platform::Text>();
    ui->_productsContainer = panel->AddChild("Models");
    ui->_sizesContainer = panel->AddChild("Sizes");
    ui->_colorsContainer = panel->AddChild("Colours");
    ui->_animationsContainer = panel->AddChild("Movements");
    ui->_productsAppState = &products;
    ui->_sizesAppState = &sizes;
    ui->_colorsAppState = &colors;
    ui->_animationsAppState = &movements;
    // The selection and placement are set while the group is still detached, because the panel
    // sets itself up once it is attached and stepped.
    ui->_familyIdx = family;
    ui->_productIdx = product;
    ui->_placement = {5.f, 2.5f};
    world.AttachGroup("debug", std::move(root));
    world.Step();
    return *ui;
  }
  TestProductUI& AddTestPanel(int family, int product) {
    platform::Container& c = platform::Registry::Get().ContainerFor("test");
    // The test group's container gets the AR container as a parent before the panel is attached,
    // so lookups from the panel can reach the AppController, camera and ProductController bound
    // there.
    c.InsertParent(0, platform::Registry::Get().FindContainer("AR"));
    auto root = std::make_unique<Node>("test");
    auto* ui = root->AddChild("Panel")->AddComponent<TestProductUI>();
    ui->_familyIdx = family;
    ui->_productIdx = product;
    ui->_testState = &testing;
    ui->_placement = {5.f, 2.5f};
    world.AttachGroup("test", std::move(root));
    world.Step();
    return *ui;
  }
  RecordingAnimator* Animator(int i) const {
    return pc->transform()->GetComponentsInChildren<RecordingAnimator>(true).at(static_cast<size_t>(i));
  }
  // Takes all the fingers down in one frame. A gesture is a series of calls, and an empty list
  // lifts the fingers to end it.
  void Touch(const std::vector<Vec2>& fingers) { fingers_.Frame(fingers); }

  // Members are initialised in the order they are declared, and some need earlier ones: analytics
  // uses data, scenes uses world and db, and fingers_ uses touches and world. Keep that order when
  // adding or moving members.
  parvel::testing::TempFolder data;
  platform::World world;
  platform::AssetDatabase db{PARVEL_CONTENT_DIR};
  platform::Analytics analytics{data.path() / "analytics.jsonl", [] { return 0.0; }};
  platform::SceneManager scenes{world, db};
  platform::TouchInput touches;
  AppState products, sizes, colors, movements, testing;
  ColorIdentifier slot;
  ColorScheme schemes[3];
  AnimationIdentifier arms, slats;
  ProductFamily families[2];
  std::vector<std::unique_ptr<Node>> models;
  platform::Camera* camera = nullptr;
  AppController* app = nullptr;
  ProductController* pc = nullptr;
  testing::Fingers fingers_{touches, world};
  // Filled in by PlayHandlerCases once the panel has placed the product. The depth case compares
  // against it.
  Vec3 before{0.f};  // the product's position before a handler ran
};

// --- both panels' handlers -----------------------------------------------------------------------

// The same request to either panel; a handler one of them lacks is left out for it.
struct Handlers {
  // An empty function means the panel lacks the handler. Calling an empty std::function throws, so
  // the cases for product and secondMovement test it first; the other five are set for both
  // panels.
  std::function<void(float)> width, height, depth, firstMovement, secondMovement;
  std::function<void(int)> colour, product;
};

// The initialisers follow the field order of Handlers. Several fields share a type, so swapping
// two would still compile and drive the wrong control. The lambdas refer to the panel, which must
// outlive them.
Handlers Of(DebugUI& ui) {
  return {[&ui](float v) { ui.OnChangeHorizontalScale(v); },
          [&ui](float v) { ui.OnChangeVerticalScale(v); },
          [&ui](float v) { ui.OnChangeDepth(v); },
          [&ui](float v) { ui.OnChangeAnimation(v); },
          {},
          [&ui](int i) { ui.OnChangeColorScheme(i); },
          [&ui](int i) { ui.OnSetProduct(i); }};
}
Handlers Of(TestProductUI& ui) {
  return {[&ui](float v) { ui.OnChangeHorizontalScale(v); },
          [&ui](float v) { ui.OnChangeVerticalScale(v); },
          [&ui](float v) { ui.OnChangeDepth(v); },
          [&ui](float v) { ui.OnChangeFirstAnimation(v); },
          [&ui](float v) { ui.OnChangeSecondAnimation(v); },
          [&ui](int i) { ui.OnChangeColorScheme(i); },
          {}};
}

// One row is used for both panels. act returns false when the panel has no such handler, and check
// is then not run.
struct HandlerCase {
  const char* what;
  int family, product;
  std::function<bool(Handlers&)> act;  // false: the panel has no such handler
  std::function<void(PanelScene&)> check;
};

const std::vector<HandlerCase>& HandlerCases() {
  // The comma in a return runs the handler and then yields true. Scale handlers add to the current
  // scale: 1 - 0.2 - 0.2 gives 0.6, while 1 - 5 falls below the minimum and stops at 0.25.
  static const std::vector<HandlerCase> cases = {
      {"width scale + 0.1", 0, 0, [](Handlers& h) { return h.width(0.1f), true; },
       [](PanelScene& t) { ExpectVecNear(t.pc->scale(), Vec3(1.1f, 1.f, 1.f)); }},
      {"height scale - 0.2 twice", 0, 0, [](Handlers& h) { return h.height(-0.2f), h.height(-0.2f), true; },
       [](PanelScene& t) { ExpectVecNear(t.pc->scale(), Vec3(1.f, 0.6f, 1.f)); }},
      {"height past the smallest size clamps", 0, 0, [](Handlers& h) { return h.height(-5.f), true; },
       [](PanelScene& t) { EXPECT_NEAR(t.pc->scale().y, 0.25f, 1e-4f); }},
      {"product switch keeps it shown", 0, 0,
       [](Handlers& h) { return h.product ? (h.product(1), true) : false; },
       [](PanelScene& t) {
         EXPECT_EQ(t.pc->selectedProductIdx(), 1);
         EXPECT_EQ(t.pc->selectedProductTitle(), "TITLE_Animated");
         EXPECT_TRUE(t.pc->isVisible());
       }},
      {"colour below the number of schemes", 0, 0, [](Handlers& h) { return h.colour(2), true; },
       [](PanelScene& t) {
         // The handler takes only a scheme index and acts on set 0, so set 1 must still be at 0.
         // With three schemes the valid indices are 0 to 2, which makes 3 the first one refused in
         // the next case.
         EXPECT_EQ(t.pc->GetSelectedColorSchemeIdxOfSet(0), 2);
         EXPECT_EQ(t.pc->GetSelectedColorSchemeIdxOfSet(1), 0);
       }},
      {"colour at the number of schemes selects nothing", 0, 0,
       [](Handlers& h) { return h.colour(1), h.colour(3), true; },
       [](PanelScene& t) { EXPECT_EQ(t.pc->GetSelectedColorSchemeIdxOfSet(0), 1); }},
      {"negative colour selects nothing", 0, 0, [](Handlers& h) { return h.colour(-1), true; },
       [](PanelScene& t) { EXPECT_EQ(t.pc->GetSelectedColorSchemeIdxOfSet(0), 0); }},
      {"depth moves it out along its forward", 0, 0, [](Handlers& h) { return h.depth(0.5f), true; },
       [](PanelScene& t) {
         // Placed facing the camera, which looks along +z: out from the wall is -z.
         EXPECT_NEAR(t.pc->position().z, t.before.z - 0.5f, 1e-4f);
         EXPECT_NEAR(t.pc->position().x, t.before.x, 1e-4f);
       }},
      {"first movement", 0, 1, [](Handlers& h) { return h.firstMovement(0.3f), true; },
       [](PanelScene& t) {
         EXPECT_FLOAT_EQ(t.pc->GetAnimationValue(&t.arms), 0.3f);
         // Checks that the value reached the animator on the product as well as the controller's
         // own record. The untouched slats stay at 1, the value before any change.
         EXPECT_FLOAT_EQ(t.Animator(0)->last, 0.3f);
         EXPECT_FLOAT_EQ(t.pc->GetAnimationValue(&t.slats), 1.f);
       }},
      {"second movement", 0, 1,
       [](Handlers& h) { return h.secondMovement ? (h.secondMovement(0.4f), true) : false; },
       [](PanelScene& t) {
         EXPECT_FLOAT_EQ(t.pc->GetAnimationValue(&t.slats), 0.4f);
         EXPECT_FLOAT_EQ(t.pc->GetAnimationValue(&t.arms), 1.f);
       }},
      {"second movement of a product with one", 1, 0,
       [](Handlers& h) { return h.secondMovement ? (h.secondMovement(0.4f), true) : false; },
       [](PanelScene& t) {
         // Awning has only arms, so 0.4 must land nowhere: arms keep their 1, and slats, which
         // this product lacks, also read as 1.
         EXPECT_FLOAT_EQ(t.pc->GetAnimationValue(&t.arms), 1.f);
         EXPECT_FLOAT_EQ(t.pc->GetAnimationValue(&t.slats), 1.f);
       }},
      {"a product without movements", 0, 0, [](Handlers& h) { return h.firstMovement(0.3f), true; },
       [](PanelScene& t) {
         EXPECT_EQ(t.pc->animationsCount(), 0);
         EXPECT_FLOAT_EQ(t.pc->GetAnimationValue(&t.arms), 1.f);
       }},
  };
  return cases;
}

// Each case in a fresh scene: the panel shows the case's product, the handler runs, a frame passes.
void PlayHandlerCases(bool debugPanel) {
  for (const auto& c : HandlerCases()) {
    SCOPED_TRACE(c.what);
    // Declared before the handlers, so it is destroyed after them and the panel they refer to
    // lives long enough. Its destructor also clears the registry between cases.
    PanelScene t;
    Handlers h;
    if (debugPanel) {
      DebugUI& ui = t.AddDebugPanel(c.family, c.product);
      // Every debug panel case runs in the sizes state, including those for colour, product and
      // movement, so these handlers are expected to work whichever control group is showing.
      t.app->ChangeState(&t.sizes);
      h = Of(ui);
    } else {
      h = Of(t.AddTestPanel(c.family, c.product));
    }
    t.before = t.pc->position();
    // ASSERT returns from this helper, so a product that is not visible ends the whole table and
    // not just this case.
    ASSERT_TRUE(t.pc->isVisible());
    if (!c.act(h)) continue;
    t.world.Step();
    c.check(t);
  }
}

// The two second movement cases are skipped here, since the debug panel has a single movement
// handler.
TEST(DebugPanels, DebugPanelHandlers) {
  PlayHandlerCases(true);
}

// The product switch case is skipped here, since the test panel has no handler for it.
TEST(DebugPanels, TestPanelHandlers) {
  PlayHandlerCases(false);
}

// --- the debug panel's states and gestures ------------------------------------------------------

TEST(DebugPanels, EachControlGroupShowsInItsStateAndOnlyTheSizesStateTakesGestures) {
  PanelScene t;
  DebugUI& ui = t.AddDebugPanel(0, 0);
  ASSERT_TRUE(ui.isSetUp());
  const std::vector<std::pair<const AppState*, Node*>> table = {{&t.products, ui._productsContainer},
                                                                {&t.sizes, ui._sizesContainer},
                                                                {&t.colors, ui._colorsContainer},
                                                                {&t.movements, ui._animationsContainer},
                                                                {&t.testing, nullptr}};
  // The testing state is paired with no group. No node equals nullptr, so all four groups must be
  // hidden in it.
  for (const auto& [state, shown] : table) {
    SCOPED_TRACE(state->stateName());
    t.app->ChangeState(state);
    t.world.Step();
    EXPECT_EQ(ui._stateName->text(), state->stateName());
    for (Node* group :
         {ui._productsContainer, ui._sizesContainer, ui._colorsContainer, ui._animationsContainer})
      EXPECT_EQ(group->activeSelf(), group == shown) << group->name();
    EXPECT_EQ(ui.isScalingProduct(), state == &t.sizes);
  }
}

struct PinchCase {
  const char* what;
  // A pointer to member, because the table is built before any scene exists. It is applied to each
  // case's own scene to get the state.
  AppState PanelScene::*state;
  Vec2 from[2], to[2];
  Vec3 scale;
};

TEST(DebugPanels, PinchWidensSideBySideAndHeightensOneAboveTheOther) {
  // In each case the fingers go from 200 to 240 apart along the axis that counts, and 240 / 200
  // gives the 1.2. With 200 across and 200 up the two parts tie, and the height is the one that
  // changes.
  const std::vector<PinchCase> cases = {
      {"side by side",
       &PanelScene::sizes,
       {{440, 1000}, {640, 1000}},
       {{420, 1000}, {660, 1000}},
       {1.2f, 1.f, 1.f}},
      {"one above the other",
       &PanelScene::sizes,
       {{540, 900}, {540, 1100}},
       {{540, 880}, {540, 1120}},
       {1.f, 1.2f, 1.f}},
      {"equal parts count as above",
       &PanelScene::sizes,
       {{440, 900}, {640, 1100}},
       {{420, 880}, {660, 1120}},
       {1.f, 1.2f, 1.f}},
      {"outside the sizes state",
       &PanelScene::colors,
       {{440, 1000}, {640, 1000}},
       {{420, 1000}, {660, 1000}},
       {1.f, 1.f, 1.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PanelScene t;
    t.AddDebugPanel(0, 0);
    t.app->ChangeState(&(t.*c.state));
    // The first frame puts the fingers down and sets the starting distance, the second moves them,
    // and the third lifts them.
    t.Touch({c.from[0], c.from[1]});
    t.Touch({c.to[0], c.to[1]});
    t.Touch({});
    ExpectVecNear(t.pc->scale(), c.scale);
  }
}

TEST(DebugPanels, OneFingerDragsAlongTheWallAndAPinchAfterwardsKeepsThePlace) {
  PanelScene t;
  DebugUI& ui = t.AddDebugPanel(0, 0);
  t.app->ChangeState(&t.sizes);
  const Vec3 before = t.pc->position();
  const Vec3 screen = t.camera->WorldToScreenPoint(before);
  // The z of a screen point carries its distance from the camera. Keeping it while adding 100
  // pixels to x gives the world point under the moved finger at the product's own distance.
  const Vec3 aim = t.camera->ScreenToWorldPoint(screen + Vec3(100.f, 0.f, 0.f));
  t.Touch({Vec2(screen)});
  t.Touch({Vec2(screen) + Vec2(100.f, 0.f)});
  t.Touch({});
  // Along the wall with the finger, not into it or out of it.
  EXPECT_GT(t.pc->position().x, before.x + 0.1f);
  ExpectVecNear(t.pc->position(), Vec3(aim.x, aim.y, before.z));
  // No depth has been set, so the position without depth and the actual position must agree after
  // the drag.
  ExpectVecNear(ui.zeroDepthPosition(), t.pc->position());

  // The controller knows the new place: a pinch does not put the product back.
  const Vec3 dragged = t.pc->position();
  t.Touch({{440, 1000}, {640, 1000}});
  t.Touch({{420, 1000}, {660, 1000}});
  t.Touch({});
  EXPECT_NEAR(t.pc->scale().x, 1.2f, 1e-3f);
  ExpectVecNear(t.pc->position(), dragged);
}

TEST(DebugPanels, ADragFollowsTheFingerWhicheverWayTheWallFaces) {
  // Seen from behind: the product's right is the camera's right. Only the part of the finger's
  // movement along the wall counts.
  PanelScene t;
  DebugUI& ui = t.AddDebugPanel(0, 0);
  t.app->ChangeState(&t.sizes);
  t.pc->SetRotation(platform::math::LookRotation(platform::math::kForward));
  // Set after the turn, so the 0.3 goes along the new forward. A depth other than zero also makes
  // the two positions differ, which lets the last check show that the drag moved both together.
  ui.OnChangeDepth(0.3f);
  const Vec3 before = t.pc->position();
  const Vec3 screen = t.camera->WorldToScreenPoint(before);
  t.Touch({Vec2(screen)});
  t.Touch({Vec2(screen) + Vec2(80.f, 0.f)});
  t.Touch({});
  EXPECT_GT(t.pc->position().x, before.x + 0.1f);
  // The finger moves only sideways, so the product must keep its distance out from the wall, the
  // 0.3 included.
  EXPECT_NEAR(t.pc->position().z, before.z, 1e-4f);
  ExpectVecNear(ui.zeroDepthPosition(), t.pc->position() - platform::math::kForward * 0.3f);
}

TEST(DebugPanels, FingersOnThePanelAndDepthAfterLeavingTheSizesStateStayPut) {
  PanelScene t;
  DebugUI& ui = t.AddDebugPanel(0, 0);
  // Treats the part of the screen below y = 300 as the panel. The finger starts on it at 200 and
  // moves off it to 400, and the product must still not move: where the touch began decides.
  t.touches.isOverGui = [](Vec2 p) { return p.y < 300.f; };
  t.app->ChangeState(&t.sizes);
  const Vec3 before = t.pc->position();
  t.Touch({{540, 200}});
  t.Touch({{700, 400}});
  t.Touch({});
  ExpectVecNear(t.pc->position(), before);

  // Back in the sizes state the depth set before is still part of the position.
  ui.OnChangeDepth(0.5f);
  const Vec3 out = t.pc->position();
  t.app->ChangeState(&t.colors);
  t.app->ChangeState(&t.sizes);
  // Depth is measured from the wall and not from the current place, so setting 0.5 again must give
  // the same position. Had the return to the sizes state taken the moved-out place as its base,
  // the product would end up 1.0 out.
  ui.OnChangeDepth(0.5f);
  ExpectVecNear(t.pc->position(), out);
  // Going back to zero depth shows that the base position itself has not drifted through the state
  // changes.
  ui.OnChangeDepth(0.f);
  ExpectVecNear(t.pc->position(), before);
}

}  // namespace
}  // namespace parvel
