/*
 * SetUp resets the shared Registry, starts the backend, then builds the scene root and a
 * RenderSystem over the world, backend and settings. Tests place a camera, boxes and lights under
 * that root, call Render to draw and capture, and sample the picture with LuminanceAt or ColorAt.
 * Sampling projects through the camera added last, so a camera must exist first and must not move
 * between drawing and sampling.
 */
#pragma once
// A live scene drawn by the GLES backend into small pictures, with helpers to place a camera,
// boxes and lights and to read the pixels where a world point lands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/light.h"
#include "platform/render/png.h"
#include "platform/render/primitives.h"
#include "platform/render/render_error.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace platform::testing {

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Get().Reset();
    try {
      backend_ = std::make_unique<gles::GlesBackend>();
    } catch (const RenderError& e) {
      // FAIL returns from SetUp with root_ and system_ still null; GoogleTest then skips the test
      // body, so nothing reaches them.
      FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
    }
    root_ = world_.CreateGroup("Scene");
    system_ = std::make_unique<RenderSystem>(world_, *backend_, settings_);
  }

  // The position and target must differ, as their difference gives the view direction.
  Camera* AddCamera(const Vec3& position, const Vec3& target, int width = 96, int height = 96) {
    Node* n = root_->AddChild("Camera");
    n->SetPosition(position);
    n->SetRotation(math::LookRotation(target - position));
    auto* c = n->AddComponent<Camera>();
    c->pixelWidth = width;
    c->pixelHeight = height;
    c->backgroundColor = Vec4(0.5f, 0.5f, 0.5f, 1.f);
    camera_ = c;
    return c;
  }

  std::shared_ptr<Material> MakeMaterial(const Vec4& color, const std::string& shader = "Standard") {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->SetColor(color);
    return m;
  }

  // The size becomes the node's scale on one mesh shared by all boxes, while each box gets a
  // material of its own.
  MeshRenderer* AddBox(const Vec3& center, const Vec3& size,
                       const Vec4& color = Vec4(0.8f, 0.8f, 0.8f, 1.f)) {
    Node* n = root_->AddChild("Box");
    n->SetPosition(center);
    n->SetLocalScale(size);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = box_;
    r->materials = {MakeMaterial(color)};
    return r;
  }

  // A directional light whose rays travel along `direction`.
  Light* AddLight(const Vec3& direction, float intensity = 1.f) {
    Node* n = root_->AddChild("Light");
    // A nearly vertical direction is parallel to the usual up vector and would leave the roll
    // undefined, so forward stands in: (0, -1, 0) takes forward, (0.6, -0.8, 0) keeps up.
    n->SetRotation(math::LookRotation(direction, std::abs(direction.y) > 0.99f ? math::kForward : math::kUp));
    auto* l = n->AddComponent<Light>();
    l->intensity = intensity;
    return l;
  }

  RgbImage Render() {
    // ASSERT macros cannot be used in a function that returns a value, so a failed draw is
    // recorded and the capture still runs.
    EXPECT_TRUE(system_->RenderNow());
    RgbImage img = system_->Capture();
    // PARVEL_RENDER_DUMP=folder keeps every picture for a look.
    if (const char* dump = std::getenv("PARVEL_RENDER_DUMP")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      WritePng(img, std::string(dump) + "/" + info->name() + "_" + std::to_string(dumped_++) + ".png");
    }
    return img;
  }

  // Pixel rectangle (top-down rows) of half-size r around where a world point is seen.
  float LuminanceAt(const RgbImage& img, const Vec3& world, int r = 2) const {
    // Screen y counts up from the bottom and image rows count down from the top: with 96 rows, y =
    // 10.4 becomes row 85.
    const Vec3 s = camera_->WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = img.height - 1 - static_cast<int>(s.y);
    return img.Luminance(x - r, y - r, x + r + 1, y + r + 1);
  }
  Vec3 ColorAt(const RgbImage& img, const Vec3& world, int r = 1) const {
    const Vec3 s = camera_->WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = img.height - 1 - static_cast<int>(s.y);
    return img.Mean(x - r, y - r, x + r + 1, y + r + 1);
  }

  // The system is declared after the world, settings and backend it was built on, so it is
  // destroyed before them.
  World world_;
  RenderSettings settings_;
  std::unique_ptr<gles::GlesBackend> backend_;
  std::unique_ptr<RenderSystem> system_;
  Node* root_ = nullptr;
  Camera* camera_ = nullptr;
  int dumped_ = 0;
  std::shared_ptr<Mesh> box_ = MakeBoxMesh();
};

}  // namespace platform::testing
