// The product controller: selection and loading, placement on the wall, realignment, ground,
// visibility by state, colours and movements across loads, and the drag and pinch of the edit
// state driven through the frame loop with real touches, camera and wall collider.
#include "product/product_controller.h"
#include "platform/runtime/subscriptions.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/analytics_tracking_controller.h"
#include "ar/wall_controller.h"
#include "composition/application.h"
#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/services/analytics.h"
#include "product/animation_identifier.h"
#include "product/box_volume.h"
#include "product/color_applicant.h"
#include "product/color_identifier.h"
#include "product/color_scheme.h"
#include "product/placement_surfaces.h"
#include "product/procedural_animator.h"
#include "product/product.h"
#include "product/product_family.h"
#include "state/app_controller.h"
#include "state/app_state.h"
#include "support/product_test_parts.h"
#include "test_support.h"

namespace parvel {
namespace {

using platform::Node;
using platform::Vec2;
using platform::Vec3;
using GestureState = ProductController::GestureState;

// Drives a product controller through selection, wall placement, state changes and finger gestures
// inside a small hand-built AR world. The fixture fills the registry, attaches the AR group and
// steps once; a test then selects a family and a product, usually places it, and reads the
// resulting transform, materials and animator values. Gesture tests also enter the edit state and
// feed finger positions frame by frame, so input passes through the camera and the wall collider.
// Ground and wall are replaced by fixed points that a test can move. The last test starts the
// whole application instead and checks the wiring there.
struct FakeGround : GroundPosition {
  Vec3 at{0.f};
  Vec3 position() const override { return at; }
};

// Two wall points 4 m apart at z 5, with their midpoint at x 0. Against the default 2 m wide box
// this gives a width scale of 4 / 2 = 2, the figure many expectations build on.
struct FakeWall : WallPoints {
  Vec3 a{-2.f, 0.f, 5.f};
  Vec3 b{2.f, 0.f, 5.f};
  Vec3 firstPointPosition() const override { return a; }
  Vec3 secondPointPosition() const override { return b; }
};

using testing::RecordingAnimator;

// Sizes are in metres and limit the scale through the box: a width of 0.5 to 8 over a 2 m box
// allows a width scale of 0.25 to 4.
struct ModelOptions {
  Vec3 box{2.f, 1.f, 0.5f};
  Vec3 minSize{0.5f, 0.25f, 0.1f};
  Vec3 maxSize{8.f, 4.f, 2.f};
  float defaultWidth = 2.f;
  bool stickToGround = false;
  std::vector<const AnimationIdentifier*> animations;
};

// Member order matters: analytics needs data, physics needs world, and fingers_ needs touches and
// world, so each is declared after what it uses. The registry and the families hold plain pointers
// to things this object owns.
class ProductControllerTest : public ::testing::Test {
 protected:
  ProductControllerTest() {
    // The registry is shared by the whole process, so bindings left by an earlier test are dropped
    // before new ones point at this fixture.
    platform::Registry::Get().Reset();
    for (int i = 0; i < 3; ++i) {
      schemes[i]._schemeName = "SCHEME_" + std::to_string(i);
      // The three schemes colour the same slot with different material objects, so comparing
      // pointers tells which scheme a part received.
      schemes[i]._colorCouples.push_back({&slot, std::make_shared<platform::Material>()});
    }
    editState._stateName = "EditProduct";
    hideState._stateName = "MainMenu";
    otherState._stateName = "Other";
    transition.isTransitionState = true;

    ModelOptions pergola;
    pergola.box = Vec3(2.f, 2.5f, 3.f);
    pergola.maxSize = Vec3(8.f, 4.f, 4.f);
    ModelOptions grounded;
    grounded.stickToGround = true;
    ModelOptions animated;
    animated.animations = {&arms, &slats};
    ModelOptions narrow;  // a smaller range: a carried-over scale must clamp
    narrow.maxSize = Vec3(3.f, 2.f, 1.f);
    narrow.animations = {&arms};
    AddModel(0, "Blind", ModelOptions{});
    AddModel(0, "BlindAnimated", animated);
    AddModel(0, "BlindNarrow", narrow);
    AddModel(0, "BlindGrounded", grounded);
    AddModel(1, "Awning", ModelOptions{});
    AddModel(2, "Pergola", pergola);
    families[0]._familyName = "FAMILY_BLINDS";
    families[1]._familyName = "FAMILY_AWNINGS";
    families[2]._familyName = "FAMILY_PERGOLAS";

    platform::Container& project = platform::Registry::Get().project();
    project.BindInstance(&world);
    project.BindInstance(&db);
    project.BindInstance(&analytics);
    project.BindInstance(&physics);
    project.BindInstance(&touches);
    touches.AttachTo(world);

    auto root = std::make_unique<Node>("AR");
    Node* cameraNode = root->AddChild("Camera");
    cameraNode->SetPosition(Vec3(0.f, 1.5f, 0.f));
    camera = cameraNode->AddComponent<platform::Camera>();
    Node* wallNode = root->AddChild("Wall");
    wallNode->SetLayer(db.LayerIndex("Wall"));
    wallNode->SetPosition(Vec3(0.f, 1.5f, 5.f));
    // Centred at z 5 and 0.01 thick, the collider has its near face at 4.995. Finger rays hit
    // there, not at the 5 given by the wall points.
    wallNode->SetLocalScale(Vec3(4.f, 3.f, 0.01f));
    wallNode->AddComponent<platform::BoxCollider>();
    app = root->AddChild("AppController")->AddComponent<AppController>();
    tracking = root->AddChild("Analytics")->AddComponent<AnalyticsTrackingController>();
    pc = root->AddChild("ProductController")->AddComponent<ProductController>();
    pc->_editAppState = &editState;
    pc->_hideProductStates = {&hideState};
    pc->_productFamilies = {&families[0], &families[1], &families[2]};

    platform::Container& ar = platform::Registry::Get().ContainerFor("AR");
    ar.BindInstance(app);
    ar.BindInstance(tracking);
    ar.BindInstance(camera);
    ar.BindInstance<GroundPosition>(&ground);
    ar.BindInstance<WallPoints>(&wall);
    // The services are bound before the group joins the world, so they are in place when its
    // components start. The raw pointers taken above stay valid because moving the unique_ptr does
    // not move the nodes.
    world.AttachGroup("AR", std::move(root));
    world.Step();  // Start: the controller follows the state from here on
  }
  ~ProductControllerTest() override {
    // Runs before the members are destroyed: touches leaves the world and the registry drops its
    // pointers while their targets are still alive.
    touches.Detach();
    platform::Registry::Get().Reset();
  }

  // Builds a template with two colour sets, one part per set and one animator node per movement,
  // then adds it at the end of its family. The order of calls therefore decides the product
  // indices.
  void AddModel(int family, const std::string& name, const ModelOptions& options) {
    auto root = std::make_unique<Node>(name);
    root->AddComponent<BoxVolume>()->size = options.box;
    auto* p = root->AddComponent<Product>();
    p->_minSize = options.minSize;
    p->_maxSize = options.maxSize;
    p->_defaultWidth = options.defaultWidth;
    p->_stickToGround = options.stickToGround;
    p->_animationIdentifiers = options.animations;
    for (int set = 0; set < 2; ++set) {
      p->_colorSchemesSets.push_back({"SET_" + std::to_string(set), {&schemes[0], &schemes[1], &schemes[2]}});
      Node* part = root->AddChild("Part" + std::to_string(set));
      auto* r = part->AddComponent<platform::MeshRenderer>();
      r->materials.push_back(std::make_shared<platform::Material>());
      auto* a = part->AddComponent<ColorApplicant>();
      a->_identifier = &slot;
      a->_setIndex = set;
      a->_renderer = r;
    }
    for (const AnimationIdentifier* id : options.animations) {
      Node* holder = root->AddChild("Moving");
      holder->AddComponent<RecordingAnimator>()->_identifier = id;
    }
    families[family]._products.push_back({"", "TITLE_" + name, "TYPE_" + name, root.get()});
    models.push_back(std::move(root));
  }

  // Picks a family and loads one of its models.
  void Select(int family, int product) {
    pc->SetSelectedFamilyIdx(family);
    pc->SetSelectedProductIdx(product);
  }
  // The models have no occlusion texture, so a coloured part holds the scheme's own material
  // object and callers can compare pointers.
  std::shared_ptr<platform::Material> MaterialOfSet(int set) const {
    return pc->transform()
        ->Find("Part" + std::to_string(set))
        ->GetComponent<platform::MeshRenderer>()
        ->materials[0];
  }
  // Indices follow the order of the model's animations list, and at() throws when the model has
  // fewer. Inactive nodes are included, so this also works on a hidden model.
  RecordingAnimator* Animator(int i) const {
    return pc->transform()->GetComponentsInChildren<RecordingAnimator>(true).at(static_cast<size_t>(i));
  }
  void Touch(const std::vector<Vec2>& fingers) { fingers_.Frame(fingers); }

  parvel::testing::TempFolder data;
  platform::World world;
  platform::AssetDatabase db{PARVEL_CONTENT_DIR};
  platform::Analytics analytics{data.path() / "analytics.jsonl", [] { return 0.0; }};
  platform::Physics physics{world, &db};
  platform::TouchInput touches;
  FakeGround ground;
  FakeWall wall;
  AppState editState, hideState, otherState, transition;
  ColorIdentifier slot;
  ColorScheme schemes[3];
  AnimationIdentifier arms, slats;
  ProductFamily families[3];
  std::vector<std::unique_ptr<Node>> models;
  platform::Camera* camera = nullptr;
  AppController* app = nullptr;
  AnalyticsTrackingController* tracking = nullptr;
  ProductController* pc = nullptr;
  testing::Fingers fingers_{touches, world};
  int interactions = 0;
};

void ExpectVecNear(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// --- selection and loading -------------------------------------------------------------------

TEST_F(ProductControllerTest, SelectingAFamilyIsTrackedAndBadIndicesChangeNothing) {
  Select(1, 0);
  EXPECT_EQ(pc->selectedFamilyIdx(), 1);
  EXPECT_EQ(pc->selectedProductTitle(), "TITLE_Awning");
  EXPECT_EQ(pc->selectedProductType(), "TYPE_Awning");
  EXPECT_EQ(pc->selectedProductFamilyName(), "FAMILY_AWNINGS");
  EXPECT_EQ(pc->productsCount(), 1);
  // The first model loads hidden until it is placed.
  ASSERT_NE(pc->product(), nullptr);
  EXPECT_FALSE(pc->isVisible());

  // Three families and one awning exist, so 3 and 1 are the first indices out of range. Both calls
  // leave the selection and the loaded model as they were.
  EXPECT_THROW(pc->SetSelectedFamilyIdx(3), std::out_of_range);
  EXPECT_THROW(pc->SetSelectedProductIdx(1), std::out_of_range);
  EXPECT_EQ(pc->selectedFamilyIdx(), 1);
  EXPECT_EQ(pc->selectedProductIdx(), 0);
  EXPECT_NE(pc->product(), nullptr);

  std::ifstream in(data.path() / "analytics.jsonl");
  std::string line;
  std::vector<nlohmann::json> events;
  while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "SelectProductFamily");
  EXPECT_EQ(events[0]["parameters"]["id"], 1);
  EXPECT_EQ(events[0]["parameters"]["name"], "FAMILY_AWNINGS");
}

TEST_F(ProductControllerTest, ANewModelTakesOverPlacementVisibilityAndMovementsButNotColours) {
  Select(0, 1);
  pc->PlaceProductOnWallAuto(2.f);
  pc->SelectColorSchemeOfSet(2, 1);
  pc->Animate(&arms, 0.2f);
  pc->Animate(&slats, 0.7f);
  const Vec3 position = pc->transform()->position();
  const platform::Quat rotation = pc->transform()->rotation();
  ASSERT_FLOAT_EQ(pc->scale().x, 2.f);
  Node* first = pc->transform();

  pc->SetSelectedProductIdx(2);  // the narrow model: width up to 3 m, box 2 m
  ASSERT_NE(pc->transform(), first);
  EXPECT_TRUE(pc->isVisible());
  ExpectVecNear(pc->transform()->position(), position);
  // q and -q are the same turn, so the absolute dot product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(pc->transform()->rotation(), rotation)), 1.f, 1e-5f);
  // The carried scale 2 on the 2 m box would give 4 m, over this model's 3 m limit, so it clamps
  // to 3 / 2 = 1.5.
  EXPECT_FLOAT_EQ(pc->scale().x, 1.5f);
  EXPECT_FLOAT_EQ(pc->size().x, 3.f);
  // Colours do not carry over: set 1 had scheme 2 and is back at 0.
  EXPECT_EQ(pc->GetSelectedColorSchemeIdxOfSet(1), 0);
  EXPECT_EQ(MaterialOfSet(1), schemes[0]._colorCouples[0]._material);
  EXPECT_FLOAT_EQ(Animator(0)->last, 0.2f);
  // The old model is out of view at once and gone at the end of the frame.
  EXPECT_FALSE(first->activeSelf());
  world.Step();
  EXPECT_EQ(pc->node()->childCount(), 1u);
}

TEST_F(ProductControllerTest, MovementValuesOutliveLoadsAndReachAHiddenModel) {
  Select(0, 2);  // hidden: only the arms movement
  EXPECT_FLOAT_EQ(Animator(0)->last, 1.f);
  pc->Animate(&arms, 0.3f);
  EXPECT_FLOAT_EQ(pc->GetAnimationValue(&arms), 0.3f);
  // The narrow model has no slats animator, yet the value can be read: movements belong to the
  // controller and default to 1.
  EXPECT_FLOAT_EQ(pc->GetAnimationValue(&slats), 1.f);

  pc->SetSelectedProductIdx(1);  // arms and slats, still hidden
  EXPECT_FALSE(pc->isVisible());
  EXPECT_FLOAT_EQ(Animator(0)->last, 0.3f);
  EXPECT_FLOAT_EQ(Animator(1)->last, 1.f);
  EXPECT_EQ(pc->animationsCount(), 2);

  // Reset drops the product and the stored movements, so arms reads 1 again instead of 0.3. With
  // no product, position and scale read as zero and one, while size and the scheme index throw.
  pc->Reset();
  EXPECT_EQ(pc->product(), nullptr);
  EXPECT_EQ(pc->selectedFamilyIdx(), 0);
  EXPECT_EQ(pc->selectedProductIdx(), -1);
  EXPECT_FLOAT_EQ(pc->GetAnimationValue(&arms), 1.f);
  EXPECT_EQ(pc->position(), Vec3(0.f));
  EXPECT_EQ(pc->scale(), Vec3(1.f));
  EXPECT_THROW(pc->GetSelectedColorSchemeIdxOfSet(0), std::out_of_range);
  EXPECT_THROW(pc->size(), std::logic_error);
  // Without a product the setters and placement do nothing.
  pc->SetPosition(Vec3(1.f));
  pc->PlaceProductOnWallAuto(2.f);
  pc->SelectColorSchemeOfSet(1, 0);
  EXPECT_EQ(pc->position(), Vec3(0.f));
}

// Parts are looked up among active nodes: a choice made while the product is hidden reaches
// them when it shows again, not only at the next size or movement change.
TEST_F(ProductControllerTest, ChoicesMadeWhileHiddenReachThePartsWhenShown) {
  Select(0, 1);
  ASSERT_FALSE(pc->isVisible());
  pc->Animate(&arms, 0.2f);
  pc->SelectColorSchemeOfSet(2, 1);
  pc->SetVisible(true);
  EXPECT_FLOAT_EQ(Animator(0)->last, 0.2f);
  EXPECT_FLOAT_EQ(Animator(1)->last, 1.f);
  EXPECT_EQ(MaterialOfSet(1), schemes[2]._colorCouples[0]._material);

  pc->SetVisible(false);
  pc->Animate(&slats, 0.6f);
  pc->PlaceProductOnWallAuto(2.f);
  EXPECT_FLOAT_EQ(Animator(1)->last, 0.6f);
}

TEST_F(ProductControllerTest, EveryScaleWriteKeepsTheSelectedSchemes) {
  Select(0, 0);
  pc->PlaceProductOnWallAuto(2.f);
  // The arguments are scheme, then set: set 1 gets scheme 2 and set 0 gets scheme 1. Different
  // choices would reveal the sets being mixed up.
  pc->SelectColorSchemeOfSet(2, 1);
  pc->SelectColorSchemeOfSet(1, 0);
  EXPECT_EQ(pc->GetSelectedColorSchemeNameOfSet(1), "SCHEME_2");
  // Parts made or changed by a size change come with the template's materials.
  for (int set = 0; set < 2; ++set)
    pc->transform()
        ->Find("Part" + std::to_string(set))
        ->GetComponent<platform::MeshRenderer>()
        ->materials[0] = std::make_shared<platform::Material>();
  // The fresh materials above stand for rebuilt parts; a write to the scale has to reapply both
  // choices.
  pc->SetScale(Vec3(1.2f, 1.f, 1.f));
  EXPECT_EQ(MaterialOfSet(1), schemes[2]._colorCouples[0]._material);
  EXPECT_EQ(MaterialOfSet(0), schemes[1]._colorCouples[0]._material);
  EXPECT_THROW(pc->SelectColorSchemeOfSet(3, 0), std::out_of_range);
  EXPECT_EQ(pc->GetSelectedColorSchemeIdxOfSet(0), 1);
}

// --- placement on the wall ---------------------------------------------------------------------

TEST_F(ProductControllerTest, AutomaticPlacementSizesTheProductToTheWallAndFacesTheCamera) {
  Select(0, 0);
  platform::LogCapture log;
  // The argument is the height of the product's origin. x and z come from the midpoint of the wall
  // points, giving (0, 2.5, 5); the width becomes the wall's 4 m, so the scale is 4 / 2 = 2.
  pc->PlaceProductOnWallAuto(2.5f);
  EXPECT_TRUE(pc->isVisible());
  EXPECT_FLOAT_EQ(pc->scale().x, 2.f);
  EXPECT_FLOAT_EQ(pc->size().x, 4.f);
  ExpectVecNear(pc->position(), Vec3(0.f, 2.5f, 5.f));
  ExpectVecNear(pc->transform()->forward(), Vec3(0.f, 0.f, -1.f));
  const std::vector<std::string> prefixes = {"distance: 4", "_product.size.: ", "_product.scale.x: 1",
                                             "_product.scale.x result: (2"};
  // Starting at -1 lets index 0 count. Each message must come after the previous one, so the old
  // scale 1 is logged before the result 2.
  int last = -1;
  for (const auto& p : prefixes) {
    const int at = log.IndexOf(p);
    EXPECT_GT(at, last) << p;
    last = at;
  }
}

TEST_F(ProductControllerTest, TheNormalFlipsToTheCameraSide) {
  struct Case {
    Vec3 camera;
    Vec3 a, b;
    Vec3 forward;
  } cases[] = {
      {{0.f, 1.5f, 0.f}, {-2.f, 0.f, 5.f}, {2.f, 0.f, 5.f}, {0.f, 0.f, -1.f}},
      {{0.f, 1.5f, 10.f}, {-2.f, 0.f, 5.f}, {2.f, 0.f, 5.f}, {0.f, 0.f, 1.f}},
      // The points in the other order give the same side.
      {{0.f, 1.5f, 0.f}, {2.f, 0.f, 5.f}, {-2.f, 0.f, 5.f}, {0.f, 0.f, -1.f}},
  };
  Select(0, 0);
  for (const auto& c : cases) {
    camera->node()->SetPosition(c.camera);
    wall.a = c.a;
    wall.b = c.b;
    pc->PlaceProductOnWallAuto(2.f);
    ExpectVecNear(pc->transform()->forward(), c.forward);
    // Forward alone would allow a roll; up staying up shows the turn is about the vertical axis.
    ExpectVecNear(pc->transform()->rotation() * platform::math::kUp, platform::math::kUp);
  }
}

TEST_F(ProductControllerTest, APergolaTakesTheMeasuredHeightBeforeItsWidth) {
  Select(2, 0);  // box height 2.5 m
  pc->PlaceProductOnWallAuto(2.f);
  // The measured 2 m over the 2.5 m box gives 2 / 2.5 = 0.8; the width still takes the wall's 4 m.
  EXPECT_FLOAT_EQ(pc->scale().y, 0.8f);
  EXPECT_FLOAT_EQ(pc->size().y, 2.f);
  EXPECT_FLOAT_EQ(pc->scale().x, 2.f);
  // Any other family keeps its height.
  Select(0, 0);
  const float y = pc->scale().y;
  pc->PlaceProductOnWallAuto(1.f);
  EXPECT_FLOAT_EQ(pc->scale().y, y);
}

TEST_F(ProductControllerTest, AGroundedProductStandsOnTheGround) {
  Select(0, 3);  // box 1 m high, centred on its origin
  pc->PlaceProductOnWallAuto(2.5f);
  // With its origin at 2.5 m the bottom would be at 2.0; standing on the ground overrides the
  // height argument.
  EXPECT_NEAR(pc->product()->rotatedMin().y, 0.f, 1e-5f);  // no ground known: y = 0
  ground.at = Vec3(0.3f, -0.4f, 2.f);
  pc->StickOnGroundCheck();
  EXPECT_NEAR(pc->product()->rotatedMin().y, -0.4f, 1e-5f);
  // Half of the 1 m box lies below the origin, so the origin rests at -0.4 + 0.5 = 0.1.
  EXPECT_NEAR(pc->position().y, 0.1f, 1e-5f);
}

TEST_F(ProductControllerTest, RealignmentTurnsWithTheWallAndKeepsHeightAndDepth) {
  Select(0, 0);
  pc->PlaceProductOnWallAuto(2.f);
  // Depth runs along forward, here -z: 5 - 0.2 = 4.8. zeroDepthPosition keeps the point on the
  // wall.
  pc->SetDepth(0.2f);
  ExpectVecNear(pc->position(), Vec3(0.f, 2.f, 4.8f));
  ExpectVecNear(pc->zeroDepthPosition(), Vec3(0.f, 2.f, 5.f));
  // The second point moved back: the wall runs from (-2, 0, 5) to (2, 0, 9).
  pc->RealignProductByWall(Vec3(-2.f, 0.f, 5.f), Vec3(2.f, 0.f, 9.f), 0.25f);
  // The wall now runs along (1, 0, 1). Of its two horizontal normals, (1, 0, -1) is the one on the
  // camera's side.
  const Vec3 f = glm::normalize(Vec3(1.f, 0.f, -1.f));
  ExpectVecNear(pc->transform()->forward(), f);
  // 0.25 is the share of the way from the first point to the second: x = -2 + 0.25 * 4 = -1 and z
  // = 5 + 0.25 * 4 = 6. Height 2 and depth 0.2 are kept.
  ExpectVecNear(pc->zeroDepthPosition(), Vec3(-1.f, 2.f, 6.f));
  ExpectVecNear(pc->position(), Vec3(-1.f, 2.f, 6.f) + f * 0.2f);
}

// --- state ------------------------------------------------------------------------------------

TEST_F(ProductControllerTest, HideStatesHideAndTransitionsChangeNothing) {
  Select(0, 0);
  pc->PlaceProductOnWallAuto(2.f);
  app->ChangeState(&editState);
  EXPECT_TRUE(pc->isEditingProduct());
  app->ChangeState(&transition);
  EXPECT_TRUE(pc->isEditingProduct());
  EXPECT_TRUE(pc->isVisible());
  app->ChangeState(&hideState);
  EXPECT_FALSE(pc->isEditingProduct());
  EXPECT_FALSE(pc->isVisible());
  // Leaving a hiding state does not show the product again; here that takes an explicit
  // SetVisible.
  app->ChangeState(&otherState);
  EXPECT_FALSE(pc->isVisible());
  pc->SetVisible(true);
  EXPECT_TRUE(pc->isVisible());
}

TEST_F(ProductControllerTest, VisibilityEventsAreRelayedEveryFrameWhileShown) {
  Select(0, 0);
  int visible = 0, invisible = 0;
  platform::Subscriptions subs;
  subs += pc->didProductBecameVisible.Subscribe([&] { ++visible; });
  subs += pc->didProductBecameInvisible.Subscribe([&] { ++invisible; });
  world.RunFrames(2);
  EXPECT_EQ(visible + invisible, 0);  // hidden
  pc->PlaceProductOnWallAuto(2.f);    // in front of the camera
  world.RunFrames(3);
  EXPECT_EQ(visible, 3);
  EXPECT_TRUE(pc->isInFrustum());
  camera->node()->SetEulerAngles(Vec3(0.f, 180.f, 0.f));
  world.RunFrames(2);
  EXPECT_EQ(invisible, 2);
  EXPECT_FALSE(pc->isInFrustum());
}

// --- gestures ----------------------------------------------------------------------------------

class ProductGestureTest : public ProductControllerTest {
 protected:
  // Placement and the state change come before the subscription, so interactions counts only the
  // writes made by later frames.
  void PlaceAndEdit(int family = 0, int product = 0) {
    Select(family, product);
    pc->PlaceProductOnWallAuto(2.5f);
    app->ChangeState(&editState);
    subs += pc->onInteractionWithProduct.Subscribe([this] { ++interactions; });
  }
  // World metres per screen pixel at a distance along the view.
  float MetresPerPixel(float distance) const {
    // The view is 2 * distance * tan(fov / 2) metres high at that distance; dividing by its height
    // in pixels gives metres per pixel.
    return 2.f * distance * std::tan(camera->fieldOfView * 0.5f * platform::math::kDeg2Rad) /
           static_cast<float>(camera->pixelHeight);
  }
  platform::Subscriptions subs;  // last: goes first
};

TEST_F(ProductGestureTest, ADragMovesTheProductAlongTheWallUnderTheFinger) {
  PlaceAndEdit();
  pc->SetDepth(0.3f);
  const Vec3 start = pc->zeroDepthPosition();
  // The finger starts on the point on the wall, not on the product 0.3 m in front of it. The first
  // touch frame takes hold and the next one moves by 30 pixels.
  const Vec3 screen = camera->WorldToScreenPoint(start);
  Touch({Vec2(screen.x, screen.y)});
  Touch({Vec2(screen.x + 30.f, screen.y)});
  // The wall's face lies 4.995 m before the camera.
  const float moved = 30.f * MetresPerPixel(4.995f);
  EXPECT_NEAR(pc->zeroDepthPosition().x, start.x + moved, 1e-3f);
  // The ray through (0, 2.5, 5) meets the face at z 4.995 near height 2.499, a millimetre low,
  // which the wider tolerance covers.
  EXPECT_NEAR(pc->zeroDepthPosition().y, start.y, 2e-3f);
  EXPECT_NEAR(pc->zeroDepthPosition().z, 4.995f, 1e-4f);
  ExpectVecNear(pc->position(), pc->zeroDepthPosition() + Vec3(0.f, 0.f, -0.3f));
  EXPECT_EQ(pc->gestureState(), GestureState::noScale);

  // Past the end of the wall nothing is hit and the product stays.
  const Vec3 before = pc->position();
  Touch({Vec2(screen.x + 3000.f, screen.y)});
  EXPECT_EQ(pc->position(), before);
}

TEST_F(ProductGestureTest, FingersOnControlsAndOutsideTheEditStateMoveNothing) {
  PlaceAndEdit();
  touches.isOverGui = [](Vec2 p) { return p.y < 300.f; };
  const Vec3 before = pc->position();
  Touch({Vec2(500.f, 100.f)});
  Touch({Vec2(560.f, 100.f)});
  EXPECT_EQ(pc->position(), before);
  // A finger that began on a control stays ignored when it leaves it.
  Touch({Vec2(560.f, 900.f)});
  EXPECT_EQ(pc->position(), before);
  // Lifting the finger ends the ignored touch. The next one, at y 900, is a new touch off the
  // controls, so the state alone must stop it.
  Touch({});
  app->ChangeState(&otherState);
  Touch({Vec2(500.f, 900.f)});
  Touch({Vec2(560.f, 900.f)});
  EXPECT_EQ(pc->position(), before);
}

TEST_F(ProductGestureTest, AGroundedProductIsWrittenEveryEditFrame) {
  PlaceAndEdit(0, 3);
  // No finger is down: the grounded product is written again in each edit frame, and each write
  // raises the event.
  world.RunFrames(3);
  EXPECT_EQ(interactions, 3);
}

struct PinchCase {
  const char* name;
  int family;
  std::vector<std::vector<Vec2>> frames;  // finger positions per frame
  // Needs one entry per frame, since the test indexes it with the frame number.
  std::vector<GestureState> states;       // after each frame
  Vec3 scaleFactor;                       // final scale over the placed scale
};

// Two fingers about a centre with offsets ±(dx, dy).
std::vector<Vec2> Pair(float dx, float dy) {
  const Vec2 c(540.f, 1000.f);
  return {c + Vec2(dx, dy), c - Vec2(dx, dy)};
}

class PinchTest : public ProductGestureTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, ScalesWidthOrHeightAsTheStateMachineSays) {
  const PinchCase& c = GetParam();
  PlaceAndEdit(c.family, 0);
  const Vec3 placed = pc->scale();
  int pinchFrames = 0;
  for (size_t i = 0; i < c.frames.size(); ++i) {
    Touch(c.frames[i]);
    // One finger is no pinch: the lone finger in width_sticks keeps the place it had, so that
    // frame must add no interaction.
    if (c.frames[i].size() >= 2) ++pinchFrames;
    EXPECT_EQ(pc->gestureState(), c.states[i]) << "frame " << i;
  }
  ExpectVecNear(pc->scale(), placed * c.scaleFactor, 1e-4f);
  // Every frame with two fingers writes the scale, also when nothing changes; the fingers move
  // symmetrically, so there is no drag.
  EXPECT_EQ(interactions, pinchFrames);
}

using GS = GestureState;
// The first frame of a pinch sets the reference; later ones multiply by the ratio of finger
// distances, whichever axis is scaled. In width_sticks the half distance goes from sqrt(100² +
// 50²) = 111.8 to 150, so the width grows by 1.3416 although the fingers end upright; after the
// lone finger, 180 / 150 = 1.2 goes to the height. In equal_spread_is_vertical a vertical pinch
// turns horizontal: 160 / 155.56 = 1.0285. In beyond_the_limit the width scale 2 * 3 = 6 clamps to
// 4, then 150 / 300 brings it back to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinchTest,
    ::testing::Values(
        PinchCase{"wider",
                  0,
                  {Pair(100, 50), Pair(110, 55)},
                  {GS::horizontalScale, GS::horizontalScale},
                  {1.1f, 1, 1}},
        // Once a width pinch, a width pinch until fewer than two fingers remain.
        PinchCase{"width_sticks",
                  0,
                  {Pair(100, 50), Pair(0, 125), Pair(0, 150), {Vec2(540, 1150)}, Pair(0, 150), Pair(0, 180)},
                  {GS::horizontalScale, GS::horizontalScale, GS::horizontalScale, GS::noScale,
                   GS::verticalScale, GS::verticalScale},
                  {1.341641f, 1.2f, 1}},
        PinchCase{"equal_spread_is_vertical",
                  0,
                  {Pair(100, 100), Pair(110, 110), Pair(160, 0)},
                  {GS::verticalScale, GS::verticalScale, GS::horizontalScale},
                  {1.0285191f, 1.1f, 1}},
        PinchCase{"awning_keeps_its_height",
                  1,
                  {Pair(0, 100), Pair(0, 150)},
                  {GS::verticalScale, GS::verticalScale},
                  {1, 1, 1}},
        // Clamped at 4x the box width; the clamped value is kept, so pinching in shrinks at once.
        PinchCase{"beyond_the_limit",
                  0,
                  {Pair(100, 0), Pair(300, 0), Pair(150, 0)},
                  {GS::horizontalScale, GS::horizontalScale, GS::horizontalScale},
                  {1, 1, 1}}),
    [](const ::testing::TestParamInfo<PinchCase>& i) { return std::string(i.param.name); });

// --- the packaged AR scene ----------------------------------------------------------------------

// The scene's controller gets its services and the catalogue, serves the wall as the product
// selection, and loads a packaged model.
TEST(ProductControllerScene, IsWiredToTheARServicesAndTheCatalogue) {
  parvel::testing::TempFolder folder;
  Application app({{}, folder.path(), {}, {}, "en"});
  app.Start();
  // The frames give the AR scene time to come up. Its container is looked up only afterwards, and
  // the assertion guards the pointer used below.
  app.RunFrames(10);
  platform::Container* ar = platform::Registry::Get().FindContainer("AR");
  ASSERT_NE(ar, nullptr);
  auto* pc = ar->Resolve<ProductController>();
  EXPECT_NE(pc->_sessionCamera, nullptr);
  EXPECT_NE(pc->_groundController, nullptr);
  EXPECT_NE(pc->_wallController, nullptr);
  EXPECT_NE(pc->_planeManager, nullptr);
  EXPECT_NE(pc->_raycastManager, nullptr);
  EXPECT_NE(pc->_touchInput, nullptr);
  EXPECT_NE(pc->_physics, nullptr);
  ASSERT_EQ(pc->productFamilies().size(), 3u);
  EXPECT_EQ(ar->Resolve<WallController>()->_productController, pc);

  pc->SetSelectedFamilyIdx(1);
  pc->SetSelectedProductIdx(0);
  EXPECT_EQ(pc->selectedProductFamilyName(), "Awnings");
  ASSERT_NE(pc->product(), nullptr);
  EXPECT_FALSE(pc->isVisible());
  pc->PlaceProductOnWallAuto(2.5f);
  EXPECT_TRUE(pc->isVisible());
  // Lets the placed model pass through complete frames with the application's own services; it is
  // enough that nothing fails.
  app.RunFrames(2);
}

}  // namespace
}  // namespace parvel
