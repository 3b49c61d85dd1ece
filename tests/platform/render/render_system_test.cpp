/*
 * Runs RenderSystem against a NullBackend and checks what it hands over: the counts in the
 * backend's last frame and the details in lastFrame(). The fixture supplies a world with one
 * camera; tests add meshes and lights, change settings and render again. Settings are changed
 * after the system is constructed and later frames have to follow them, so the system must read
 * the live object. RenderNow draws at once, while Attach ties drawing to the world's frames until
 * Detach.
 */
#include <gtest/gtest.h>

#include "platform/di/registry.h"
#include "platform/render/camera_image.h"
#include "platform/render/light.h"
#include "platform/render/null_backend.h"
#include "platform/render/primitives.h"
#include "platform/render/render_system.h"
#include "platform/render/ui_draw_list.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace platform {
namespace {

// The scene walk without pixels: what reaches the backend, and in which list.
class RenderSystemTest : public ::testing::Test {
 protected:
  // The members, system_ included, are already built when this runs, so the system starts on an
  // empty world and has to find the camera later.
  void SetUp() override {
    Registry::Get().Reset();
    root_ = world_.CreateGroup("Scene");
    Node* cam = root_->AddChild("Camera");
    camera_ = cam->AddComponent<Camera>();
    camera_->pixelWidth = 40;
    camera_->pixelHeight = 30;
  }
  MeshRenderer* AddMesh(const std::string& name, int layer, const std::string& shader = "Standard") {
    Node* n = root_->AddChild(name);
    n->SetLayer(layer);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = mesh_;
    auto m = std::make_shared<Material>();
    m->shader = shader;
    r->materials = {m};
    return r;
  }

  // Order matters: system_ is initialised from the three members above it, and is destroyed before
  // them.
  World world_;
  RenderSettings settings_;
  NullBackend backend_;
  RenderSystem system_{world_, backend_, settings_};
  Node* root_ = nullptr;
  Camera* camera_ = nullptr;
  std::shared_ptr<Mesh> mesh_ = MakeBoxMesh();
};

// Six meshes are offered and two get through, one plain and one catcher. The others drop out for
// their layer, an inactive node, a disabled component and an inactive parent.
TEST_F(RenderSystemTest, DrawsWhatIsLiveAndSeenInItsList) {
  AddMesh("shown", 0);
  AddMesh("catcher", 0, "ShadowCatcher");
  AddMesh("other layer", 3);
  AddMesh("inactive", 0)->node()->SetActive(false);
  AddMesh("disabled", 0)->SetEnabled(false);
  Node* parent = root_->AddChild("hidden parent");
  parent->SetActive(false);
  parent->AddChild("child")->AddComponent<MeshRenderer>()->mesh = mesh_;
  auto* line = root_->AddChild("line")->AddComponent<LineRenderer>();
  line->positions = {Vec3(0.f), Vec3(1.f)};
  root_->AddChild("label")->AddComponent<TextMesh>()->text = "3 m";
  // Every bit is set except that of layer 3, so layer 0 stays visible.
  camera_->cullingMask = ~(1u << 3);

  ASSERT_TRUE(system_.RenderNow());
  EXPECT_EQ(backend_.last().opaque, 1u);
  EXPECT_EQ(backend_.last().catchers, 1u);
  EXPECT_EQ(backend_.last().lines, 1u);
  EXPECT_EQ(backend_.last().texts, 1u);
  const auto& f = system_.lastFrame();
  EXPECT_EQ(f.width, 40);
  EXPECT_EQ(f.height, 30);
  EXPECT_FALSE(f.catchers[0].castShadows) << "a catcher never casts";
}

// The fill light is added before the sun, so the sun's first place in the frame must come from
// settings_.sun and not from scene order.
TEST_F(RenderSystemTest, LightMasksSunFirstAndShadowFit) {
  MeshRenderer* lit = AddMesh("lit by both", 1);
  MeshRenderer* sunOnly = AddMesh("sun only", 2);
  sunOnly->node()->SetPosition({3.f, 0.f, 0.f});
  Node* fill = root_->AddChild("fill");
  auto* fillLight = fill->AddComponent<Light>();
  fillLight->cullingMask = 1u << 1;
  fillLight->shadows = LightShadows::None;
  Node* sunNode = root_->AddChild("sun");
  sunNode->SetRotation(math::LookRotation(glm::normalize(Vec3(0.3f, -1.f, 0.2f))));
  auto* sun = sunNode->AddComponent<Light>();
  sun->shadowStrength = 0.6f;
  settings_.sun = sun;
  settings_.shadowMapSize = 1024;

  ASSERT_TRUE(system_.RenderNow());
  const auto& f = system_.lastFrame();
  ASSERT_EQ(f.lights.size(), 2u);
  EXPECT_NEAR(f.lights[0].direction.y, glm::normalize(Vec3(0.3f, -1.f, 0.2f)).y, 1e-5f)
      << "the sun comes first";
  // This is an index into f.lights, where the sun is entry 0.
  EXPECT_EQ(f.shadow.light, 0);
  EXPECT_TRUE(f.shadow.enabled);
  EXPECT_FLOAT_EQ(f.shadow.strength, 0.6f);
  EXPECT_EQ(f.shadow.mapSize, 1024) << "the settings decide for a light without its own resolution";
  // Bit i of the mask stands for lights[i], so the sun is bit 0 and the fill bit 1. The mesh on
  // layer 1 gets both; the one on layer 2 lies outside the fill's culling mask and keeps just the
  // sun.
  EXPECT_EQ(f.opaque[0].lightMask, 0b11u);
  EXPECT_EQ(f.opaque[1].lightMask, 0b01u);
  // Every caster's corners fall inside the light's clip volume.
  for (const MeshRenderer* r : {lit, sunOnly}) {
    const Bounds b = r->WorldBounds();
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose the sign on each axis, so 0 to 7 visits all eight corners:
      // i = 5 gives (+, -, +).
      const Vec3 c = b.center + b.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
      const Vec4 p = f.shadow.lightViewProjection * Vec4(c, 1.f);
      // After the division by w, a point the map can hold lies within -1 to 1 on all three axes,
      // depth included.
      EXPECT_LE(std::abs(p.x / p.w), 1.f);
      EXPECT_LE(std::abs(p.y / p.w), 1.f);
      EXPECT_LE(std::abs(p.z / p.w), 1.f);
    }
  }
  // A light's own resolution overrides the 1024 from the settings.
  sun->shadowResolution = LightShadowResolution::Low;
  system_.RenderNow();
  EXPECT_EQ(system_.lastFrame().shadow.mapSize, 512);
  // The fill light casts no shadows already, so switching off the sun leaves the frame without any
  // caster light.
  sun->shadows = LightShadows::None;
  fillLight->shadows = LightShadows::None;
  system_.RenderNow();
  EXPECT_FALSE(system_.lastFrame().shadow.enabled);
  // A sun released from the scene is no longer used, though the settings still name it.
  world_.Release(sunNode);
  // The release is carried out during the step, so rendering before it would still find the sun.
  // The fill light is the one that remains.
  world_.Step();
  system_.RenderNow();
  EXPECT_EQ(system_.lastFrame().lights.size(), 1u);
}

// Behind a browser's camera image the frame is see-through: no camera image, no sky, a clear of
// transparent black whatever the camera's background.
TEST_F(RenderSystemTest, TransparentBackgroundDrawsNeitherCameraImageNorSky) {
  AddMesh("shown", 0);
  TextureCameraImage image(nullptr);
  settings_.skybox = std::make_shared<Material>();
  settings_.skybox->shader = "Sky";
  // The alpha of 1 shows that the transparent clear asked for below does not come from the
  // camera's color.
  camera_->backgroundColor = Vec4(0.2f, 0.3f, 0.4f, 1.f);
  system_.SetCameraImage(&image);
  ASSERT_TRUE(system_.RenderNow());
  EXPECT_TRUE(backend_.last().background);
  EXPECT_FALSE(backend_.last().transparent);

  settings_.transparentBackground = true;
  ASSERT_TRUE(system_.RenderNow());
  EXPECT_FALSE(backend_.last().background);
  EXPECT_FALSE(backend_.last().sky);
  EXPECT_TRUE(backend_.last().transparent);
  EXPECT_EQ(backend_.last().opaque, 1u);

  // The system was handed the address of a local, so this also ends that use before the local
  // goes. With no camera image and an opaque frame, the sky is drawn again.
  system_.SetCameraImage(nullptr);
  settings_.transparentBackground = false;
  ASSERT_TRUE(system_.RenderNow());
  EXPECT_TRUE(backend_.last().sky);
}

// Three frames give three draws, and the step after Detach leaves the count at three.
TEST_F(RenderSystemTest, RendersInTheFramesRenderPhaseUntilDetached) {
  UiDrawList ui;
  ui.AddRect({});
  system_.SetUiDrawList(&ui);
  system_.Attach();
  world_.RunFrames(3);
  EXPECT_EQ(backend_.frames(), 3);
  EXPECT_EQ(backend_.last().uiItems, 1u);
  system_.Detach();
  world_.Step();
  EXPECT_EQ(backend_.frames(), 3);
  // No camera: nothing is drawn.
  camera_->node()->SetActive(false);
  EXPECT_FALSE(system_.RenderNow());
}

}  // namespace
}  // namespace platform
