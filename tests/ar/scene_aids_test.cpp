// The indicator that points at a product out of view, the screenshot flash and the node that
// faces the camera, driven through the frame loop over the packaged indicator template.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "ar/blink.h"
#include "ar/look_at_camera.h"
#include "ar/lost_product.h"
#include "ar/product_visibility.h"
#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "state/app_controller.h"
#include "state/app_state.h"
#include "test_support.h"

namespace {

using parvel::LostProduct;
using platform::Vec2;
using platform::Vec3;

struct FakeProduct : parvel::ProductVisibility {
  Vec3 at{0.f};
  std::shared_ptr<int> life = std::make_shared<int>(0);
  const Vec3& position() const override { return at; }
  std::weak_ptr<void> visibilityLifetime() const override { return life; }
  using ProductVisibility::NotifyInvisible;
  using ProductVisibility::NotifyVisible;
};

// Where the arrow points on the screen (x right, y up) for a turn in degrees.
Vec2 Pointing(float degrees) {
  const float r = degrees * 3.14159265f / 180.f;
  return {std::cos(r), std::sin(r)};
}

// The indicator template on a phone-sized canvas, with a state holder, a product and the AR
// camera bound for it.
class LostProductTest : public ::testing::Test {
 protected:
  LostProductTest() {
    platform::Registry::Get().Reset();
    db = parvel::testing::LoadPackagedContent();
    ui = std::make_unique<platform::UiSystem>(world, screen);
    platform::Registry::Get().project().BindInstance(&screen);
    platform::Container& c = platform::Registry::Get().ContainerFor("AR");
    root = world.CreateGroup("AR");
    camera = root->AddChild("Camera")->AddComponent<platform::Camera>();
    app = root->AddChild("AppController")->AddComponent<parvel::AppController>();
    app->_initalAppState = State("state.MainMenu");
    app->_transitionalAppState = State("state.Transition");
    c.BindInstance(app);
    c.BindInstance(camera);
    c.BindInstance<parvel::ProductVisibility>(&product);
    canvas = root->AddChild(db->BuildTree(
        {{"name", "Canvas"},
         {"components",
          {{{"type", "Canvas"}},
           {{"type", "CanvasScaler"}, {"referenceResolution", {1080, 1920}}, {"matchWidthOrHeight", 0.5}}}},
         {"children", {{{"template", "ui/LostProduct"}}}}},
        "test"));
    world.Step();
    lost = canvas->Find("LostProduct")->GetComponent<LostProduct>();
    gfx = lost->_gfxContainer;
  }
  ~LostProductTest() override {
    ui.reset();
    world_.reset();
    platform::Registry::Get().Reset();
  }
  const parvel::AppState* State(const char* id) { return db->Get<parvel::AppState>(id); }
  // Stands the camera so that the product (at the origin) lies at this viewport point.
  void LookSoThatProductIsAt(Vec3 viewport) {
    camera->node()->SetPosition(Vec3(0.f));
    camera->node()->SetRotation(platform::math::Identity());
    camera->node()->SetPosition(-camera->ViewportToWorldPoint(viewport));
  }
  Vec2 Area() const { return lost->_parentRectTransform->size(); }
  Vec2 Size() const { return lost->_rectTransform->size(); }
  float ArrowDegrees() const {
    const Vec3 x = lost->_arrowRectTransform->node()->localRotation() * Vec3(1.f, 0.f, 0.f);
    return std::atan2(x.y, x.x) * 57.29578f;
  }

  platform::Screen screen{1080, 1920};
  std::unique_ptr<platform::AssetDatabase> db;
  FakeProduct product;
  std::unique_ptr<platform::World> world_ = std::make_unique<platform::World>();
  platform::World& world = *world_;
  std::unique_ptr<platform::UiSystem> ui;
  platform::Node* root = nullptr;
  platform::Node* canvas = nullptr;
  platform::Camera* camera = nullptr;
  parvel::AppController* app = nullptr;
  LostProduct* lost = nullptr;
  platform::Node* gfx = nullptr;
};

// The product behind the camera to its left: mirrored to (-0.3, 0.6), scaled to (-0.5, 1), so
// the indicator sits in the top-left corner, its arrow pointing up and to the left; and the
// arrow's picture is drawn turned that way.
TEST_F(LostProductTest, ProductBehindTheCameraGivesTheTopLeftCornerAndAnArrowUpLeft) {
  app->ChangeState(State("state.Idle"));
  LookSoThatProductIsAt({1.3f, 0.4f, -2.f});
  product.NotifyInvisible();
  world.Step();
  ASSERT_TRUE(gfx->activeInHierarchy());
  const Vec2 at = lost->_rectTransform->anchoredPosition();
  EXPECT_NEAR(at.x, Size().x / 2, 1e-3f);
  EXPECT_NEAR(at.y, Area().y - Size().y / 2, 1e-3f);
  const Vec2 arrow = Pointing(ArrowDegrees());
  const Vec2 expected = glm::normalize(Vec2(-1.f, 0.5f));
  EXPECT_NEAR(arrow.x, expected.x, 1e-4f);
  EXPECT_NEAR(arrow.y, expected.y, 1e-4f);

  // On the screen: the badge's picture in the top-left corner, the arrow's turned up-left.
  const auto& items = ui->BuildDrawList().items;
  const platform::UiRect* badge = nullptr;
  const platform::UiRect* arrowPicture = nullptr;
  for (const auto& item : items) {
    if (item.kind != platform::UiDrawItem::Kind::Rect || !item.rect.texture) continue;
    (item.rect.rotation != 0.f ? arrowPicture : badge) = &item.rect;
  }
  ASSERT_TRUE(badge && arrowPicture);
  // The canvas has the screen's size, so canvas units are pixels here.
  const platform::UiBox area = lost->_parentRectTransform->CanvasRect();
  EXPECT_NEAR(badge->min.x, area.min.x, 0.5f);
  EXPECT_NEAR(badge->max.y, area.max.y, 0.5f);
  const Vec2 drawn = Pointing(arrowPicture->rotation);
  EXPECT_NEAR(drawn.x, expected.x, 1e-3f);
  EXPECT_NEAR(drawn.y, expected.y, 1e-3f);
  EXPECT_NEAR(arrowPicture->pivot.x, (badge->min.x + badge->max.x) / 2, 0.5f);
}

// Where the indicator goes and where its arrow points, for points in front of and behind the
// camera; an indicator that would reach over an edge is pushed fully inside.
TEST(LostProductPlace, EdgesCornersAndPushInside) {
  const Vec2 area(1032.f, 1872.f), size(220.f, 220.f);
  struct Case {
    Vec3 viewport;
    Vec2 at;
    Vec2 pointing;
  };
  const float w = size.x / 2, h = size.y / 2;
  for (const Case& c : std::vector<Case>{
           {{1.3f, 0.4f, -2.f}, {w, area.y - h}, {-1.f, 0.5f}},         // behind, to the left
           {{1.5f, 0.5f, 3.f}, {area.x - w, area.y / 2}, {1.f, 0.f}},   // ahead, off to the right
           {{0.5f, -0.4f, 3.f}, {area.x / 2, h}, {0.f, -1.f}},          // ahead, below
           {{0.02f, 0.97f, 3.f}, {w, area.y - h}, {-0.48f, 0.47f}},     // in view, too near the corner
           {{0.5f, 0.5f, -1.f}, {area.x - w, area.y - h}, {1.f, 1.f}},  // straight behind
           {{1.2f, 1.5f, -1.f}, {w, h}, {-1.f, -1.f}},                  // behind, nothing positive
       }) {
    const auto p = LostProduct::Place(c.viewport, area, size);
    EXPECT_NEAR(p.anchoredPosition.x, c.at.x, 1e-2f) << c.viewport.x << "," << c.viewport.y;
    EXPECT_NEAR(p.anchoredPosition.y, c.at.y, 1e-2f) << c.viewport.x << "," << c.viewport.y;
    const Vec2 got = Pointing(p.arrowDegrees), want = glm::normalize(c.pointing);
    EXPECT_NEAR(got.x, want.x, 1e-3f) << c.viewport.x << "," << c.viewport.y;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << c.viewport.x << "," << c.viewport.y;
  }
}

// Only working states show the indicator, and only while the product is out of view; leaving
// one hides it at once, returning shows nothing until the product next leaves the view.
TEST_F(LostProductTest, WorksOnlyInItsStates) {
  LookSoThatProductIsAt({1.5f, 0.5f, 3.f});
  const auto step = [&](const char* what) {
    world.Step();
    return std::string(what) + (gfx->activeSelf() ? ": shown" : ": hidden");
  };
  std::vector<std::string> seen;
  product.NotifyInvisible();
  seen.push_back(step("main menu, product gone"));
  app->ChangeState(State("state.Idle"));
  seen.push_back(step("idle"));
  product.NotifyInvisible();
  seen.push_back(step("idle, product gone"));
  app->SetTransitionalState();
  seen.push_back(step("transition"));
  app->ChangeState(State("state.EditProduct"));
  seen.push_back(step("edit"));
  product.NotifyVisible();
  seen.push_back(step("edit, product back"));
  product.NotifyInvisible();
  seen.push_back(step("edit, product gone"));
  app->ChangeState(State("state.MainMenu"));
  seen.push_back(step("main menu"));
  product.NotifyInvisible();
  seen.push_back(step("main menu, product gone"));
  app->ChangeState(State("state.Idle"));
  seen.push_back(step("idle again"));
  product.NotifyInvisible();
  seen.push_back(step("idle again, product gone"));
  EXPECT_EQ(seen, (std::vector<std::string>{"main menu, product gone: hidden", "idle: hidden",
                                            "idle, product gone: shown", "transition: shown", "edit: shown",
                                            "edit, product back: hidden", "edit, product gone: shown",
                                            "main menu: hidden", "main menu, product gone: hidden",
                                            "idle again: hidden", "idle again, product gone: shown"}));
  EXPECT_TRUE(lost->isWorking());
}

// The product controller lives in the AR group, which may end first: the indicator then stops
// following it and goes without touching it.
TEST_F(LostProductTest, TheProductMayGoFirst) {
  app->ChangeState(State("state.Idle"));
  product.NotifyInvisible();
  product.life.reset();
  world.Step();
  world.Release(canvas);
  world.Step();
  EXPECT_EQ(root->Find("Canvas"), nullptr);
}

// At 30 frames a second the flash writes 0.467, 0.433, ... down to the first value below zero,
// then stops writing.
TEST(Blink, FadesOutOnceFromHalf) {
  platform::Registry::Get().Reset();
  platform::World world;
  world.clock().targetFrameRate = 30;
  platform::Node* root = world.CreateGroup("UI");
  world.Step();
  platform::Node* flash = root->AddChild("Flash");
  auto* image = flash->AddComponent<platform::Image>();
  flash->AddComponent<parvel::Blink>();
  std::vector<float> alphas;
  for (int i = 0; i < 25; ++i) {
    world.Step();
    if (alphas.empty() || alphas.back() != image->color.w) alphas.push_back(image->color.w);
  }
  ASSERT_GE(alphas.size(), 15u);
  EXPECT_LE(alphas.size(), 16u);
  for (size_t i = 0; i < alphas.size(); ++i)
    EXPECT_NEAR(alphas[i], 0.5f - static_cast<float>(i + 1) / 30.f, 1e-4f) << i;
  EXPECT_LT(alphas.back(), 0.f);
  EXPECT_GE(alphas[alphas.size() - 2], -1e-6f);
  platform::Registry::Get().Reset();
}

TEST(LookAtCamera, TurnsAboutTheVerticalOnly) {
  platform::Registry::Get().Reset();
  platform::World world;
  platform::Container& c = platform::Registry::Get().ContainerFor("AR");
  platform::Node* root = world.CreateGroup("AR");
  auto* camera = root->AddChild("Camera")->AddComponent<platform::Camera>();
  camera->node()->SetPosition({3.f, 5.f, 4.f});
  c.BindInstance(camera);
  platform::Node* label = root->AddChild("Label");
  label->SetPosition({0.f, 1.f, 0.f});
  label->AddComponent<parvel::LookAtCamera>();
  world.Step();
  const Vec3 forward = label->rotation() * platform::math::kForward;
  EXPECT_NEAR(forward.x, 0.6f, 1e-4f);
  EXPECT_NEAR(forward.y, 0.f, 1e-4f);
  EXPECT_NEAR(forward.z, 0.8f, 1e-4f);
  const Vec3 up = label->rotation() * platform::math::kUp;
  EXPECT_NEAR(up.y, 1.f, 1e-4f);
  platform::Registry::Get().Reset();
}

}  // namespace
