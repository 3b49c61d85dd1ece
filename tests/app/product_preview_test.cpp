#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "app/product_preview.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "test_support.h"

namespace parvel {
namespace {

class ProductPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::Get().Reset();
    try {
      backend_ = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError& e) {
      FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
    }
  }
  ProductPreviewResult Render(ProductPreviewRequest q) {
    q.width = 180;
    q.height = 320;
    return RenderProductPreview(q, *backend_);
  }
  std::unique_ptr<platform::gles::GlesBackend> backend_;
};

// Each family's model stands on the wall (the picture changes where it is seen) and casts a
// shadow onto the ground or the wall (pixels darken that the product itself does not cover).
TEST_F(ProductPreviewTest, ProductStandsOnTheWallAndItsShadowFallsOnTheRealWorld) {
  for (const auto& [family, product] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1},
                                        std::pair{2, 0}, std::pair{2, 1}}) {
    SCOPED_TRACE("family " + std::to_string(family) + " product " + std::to_string(product));
    ProductPreviewRequest q;
    q.family = family;
    q.product = product;
    q.timeInHours = 15.f;
    const auto shown = Render(q);
    q.drawProduct = false;
    const auto empty = Render(q);
    q.drawProduct = true;
    q.productShadows = false;
    const auto noShadow = Render(q);

    const auto px = shown.productPixel;
    const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
    ASSERT_GT(x, 0);
    ASSERT_LT(x, 180);
    ASSERT_GT(y, 0);
    ASSERT_LT(y, 320);
    EXPECT_GT(glm::length(shown.image.Mean(x - 3, y - 3, x + 4, y + 4) -
                          empty.image.Mean(x - 3, y - 3, x + 4, y + 4)),
              0.05f)
        << "the product is not seen where it stands";
    // Its foot is at the wall: the product's bounds touch the facade's front.
    EXPECT_NEAR(shown.productCenter.z + shown.productExtents.z, 7.85f, 0.06f);

    int darkened = 0;
    for (int py = 0; py < 320; ++py)
      for (int pxl = 0; pxl < 180; ++pxl) {
        const auto a = shown.image.At(pxl, py), b = noShadow.image.At(pxl, py);
        darkened += (b.x + b.y + b.z) - (a.x + a.y + a.z) > 0.15f;
      }
    EXPECT_GT(darkened, 180 * 320 / 200) << "no shadow on the ground or the wall";
  }
}

// Frames of an unchanged product scene upload nothing again.
TEST_F(ProductPreviewTest, UnchangedSceneUploadsNothingAgain) {
  ProductPreviewRequest q;
  q.family = 2;
  q.width = 90;
  q.height = 160;
  ProductPreviewScene scene(q, *backend_);
  scene.RenderFrame();
  const int meshes = backend_->meshUploads(), textures = backend_->textureUploads();
  EXPECT_GT(meshes, 0);
  scene.RenderFrame();
  scene.RenderFrame();
  EXPECT_EQ(backend_->meshUploads(), meshes);
  EXPECT_EQ(backend_->textureUploads(), textures);
}

TEST_F(ProductPreviewTest, SizeOutsideTheLimitsIsClampedAndSaid) {
  ProductPreviewRequest q;
  q.family = 1;
  q.size = platform::Vec3(9.f, 0.5f, 0.2f);  // Casa: 2 to 7 m wide, 1.5 to 4 m deep
  const auto r = Render(q);
  EXPECT_NEAR(r.size.x, 7.f, 1e-3f);
  EXPECT_NEAR(r.size.z, 1.5f, 1e-3f);
  ASSERT_EQ(r.notes.size(), 2u);
  EXPECT_NE(r.notes[0].find("width 9.00 m"), std::string::npos) << r.notes[0];
}

TEST_F(ProductPreviewTest, ChoicesOutOfRangeAreRefused) {
  const auto refused = [&](auto change) {
    ProductPreviewRequest q;
    change(q);
    EXPECT_THROW(RenderProductPreview(q, *backend_), std::invalid_argument);
  };
  refused([](ProductPreviewRequest& q) { q.family = 3; });
  refused([](ProductPreviewRequest& q) { q.product = -1; });
  refused([](ProductPreviewRequest& q) { q.schemes = {{2, 0}}; });
  refused([](ProductPreviewRequest& q) { q.schemes = {{0, 9}}; });
}

// The command writes a PNG of the asked size; bad input fails with a message and no file.
TEST(RenderCommand, WritesThePictureAndFailsClearly) {
  testing::TempFolder out;
  const auto file = out.path() / "preview.png";
  const std::string base =
      std::string(PARVEL_BINARY) + " render --family 2 --product 1 --scheme 0=1 --width 90 --height 160";
  ASSERT_EQ(std::system((base + " --out " + file.string() + " >/dev/null").c_str()), 0);
  const auto img = platform::ReadPng(file);
  EXPECT_EQ(img.width, 90);
  EXPECT_EQ(img.height, 160);

  const auto err = out.path() / "err.txt";
  const auto fails = [&](const std::string& args) {
    const int rc = std::system((base + " " + args + " >/dev/null 2>" + err.string()).c_str());
    std::ifstream in(err);
    return std::make_pair(rc, std::string(std::istreambuf_iterator<char>(in), {}));
  };
  auto [rc, msg] = fails("--out " + (out.path() / "no" / "x.png").string());
  EXPECT_NE(rc, 0);
  EXPECT_NE(msg.find("does not exist"), std::string::npos) << msg;
  std::tie(rc, msg) = fails("--scheme 0=7 --out " + file.string());
  EXPECT_NE(rc, 0);
  EXPECT_NE(msg.find("no scheme 7"), std::string::npos) << msg;
  std::tie(rc, msg) = fails("--scheme zero --out " + file.string());
  EXPECT_NE(rc, 0);
  EXPECT_NE(msg.find("SET=IDX"), std::string::npos) << msg;
}

}  // namespace
}  // namespace parvel
