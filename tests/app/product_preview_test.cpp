#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "composition/product_preview.h"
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
    // Seen inside the rectangle its box covers (an open pergola may leave its very centre empty).
    const int x0 = std::max(0, static_cast<int>(shown.productPixelMin.x)),
              x1 = std::min(179, static_cast<int>(shown.productPixelMax.x));
    const int y0 = std::max(0, static_cast<int>(shown.productPixelMin.y)),
              y1 = std::min(319, static_cast<int>(shown.productPixelMax.y));
    int drawn = 0;
    for (int py = y0; py <= y1; ++py)
      for (int pxl = x0; pxl <= x1; ++pxl)
        drawn += glm::length(noShadow.image.At(pxl, py) - empty.image.At(pxl, py)) > 0.05f;
    EXPECT_GT(drawn * 20, (x1 - x0 + 1) * (y1 - y0 + 1)) << "the product is not seen where it stands";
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

// The pixels where the product is drawn: they differ from the same picture without it (the
// product casts no shadow in either, so only the product itself makes a difference).
struct Silhouette {
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, pixels = 0;
  std::vector<bool> inside;
};
Silhouette SilhouetteOf(const platform::RgbImage& shown, const platform::RgbImage& empty) {
  Silhouette s;
  s.inside.assign(static_cast<size_t>(shown.width * shown.height), false);
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if (glm::length(shown.At(x, y) - empty.At(x, y)) > 0.04f) {
        s.inside[static_cast<size_t>(y * shown.width + x)] = true;
        ++s.pixels;
        s.minX = std::min(s.minX, x);
        s.maxX = std::max(s.maxX, x);
        s.minY = std::min(s.minY, y);
        s.maxY = std::max(s.maxY, y);
      }
  return s;
}

// Every model at its smallest, default and largest size is framed as a customer would look at it:
// whole on the picture, across 30 to 70 % of its width, near the middle, with its shade in view.
TEST_F(ProductPreviewTest, EveryModelAtEverySizeFillsAboutHalfThePicture) {
  for (const auto& [family, product] :
       {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}, std::pair{2, 0}, std::pair{2, 1}})
    for (int size = 0; size < 3; ++size) {
      SCOPED_TRACE("family " + std::to_string(family) + " product " + std::to_string(product) + " size " +
                   std::to_string(size));
      ProductPreviewRequest q;
      q.family = family;
      q.product = product;
      q.productShadows = false;
      q.width = 90;
      q.height = 160;
      if (size != 1) q.size = platform::Vec3(size == 0 ? 0.01f : 100.f);  // clamped to the limits
      const auto shown = RenderProductPreview(q, *backend_);
      q.drawProduct = false;
      const auto empty = RenderProductPreview(q, *backend_);
      const Silhouette s = SilhouetteOf(shown.image, empty.image);
      ASSERT_GT(s.pixels, 0) << "the product is not in the picture";
      EXPECT_GT(s.minX, 0);
      EXPECT_LT(s.maxX, q.width - 1);
      EXPECT_GT(s.minY, 0);
      EXPECT_LT(s.maxY, q.height - 1);
      const float share = static_cast<float>(s.maxX - s.minX + 1) / static_cast<float>(q.width);
      EXPECT_GE(share, 0.3f);
      EXPECT_LE(share, 0.7f);
      const float midX = (s.minX + s.maxX) * 0.5f / static_cast<float>(q.width);
      const float midY = (s.minY + s.maxY) * 0.5f / static_cast<float>(q.height);
      EXPECT_NEAR(midX, 0.5f, 0.1f);
      EXPECT_NEAR(midY, 0.5f, 0.2f);
      q.drawProduct = true;
      q.productShadows = true;
      const auto shaded = RenderProductPreview(q, *backend_);
      int darkened = 0;
      for (int y = 0; y < q.height; ++y)
        for (int x = 0; x < q.width; ++x) {
          const auto a = shaded.image.At(x, y), b = shown.image.At(x, y);
          darkened += (b.x + b.y + b.z) - (a.x + a.y + a.z) > 0.15f;
        }
      EXPECT_GT(darkened, q.width * q.height / 300) << "the shade is not in view";
    }
}

// Seen from the front at eye height, an awning shows its fabric, not only its cassette and bar:
// at least a fifth of what is drawn of it has the fabric's colour (bordeaux red here).
TEST_F(ProductPreviewTest, AwningShowsItsFabricFromTheFront) {
  for (int product : {0, 1}) {
    SCOPED_TRACE("awning " + std::to_string(product));
    ProductPreviewRequest q;
    q.family = 1;
    q.product = product;
    q.schemes = {{1, 2}};
    q.productShadows = false;
    q.width = 270;
    q.height = 480;
    const auto shown = Render(q);
    q.drawProduct = false;
    const auto empty = Render(q);
    const Silhouette s = SilhouetteOf(shown.image, empty.image);
    ASSERT_GT(s.pixels, 100);
    const platform::Vec3 fabric = glm::normalize(platform::Vec3(0.427f, 0.086f, 0.137f));
    int red = 0;
    for (int y = 0; y < shown.image.height; ++y)
      for (int x = 0; x < shown.image.width; ++x) {
        if (!s.inside[static_cast<size_t>(y * shown.image.width + x)]) continue;
        const platform::Vec3 c = shown.image.At(x, y);
        red += glm::length(c) > 0.05f && glm::dot(glm::normalize(c), fabric) > 0.97f;
      }
    EXPECT_GE(red * 5, s.pixels) << red << " fabric pixels of " << s.pixels;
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
  const auto said = out.path() / "said.txt", logged = out.path() / "logged.txt";
  ASSERT_EQ(std::system((base + " --out " + file.string() + " --log " + (out.path() / "log.txt").string() +
                         " >" + said.string() + " 2>" + logged.string())
                            .c_str()),
            0);
  {
    // A terminal sees one line, what was written; the diagnostic log goes to its file.
    std::ifstream in(said);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("wrote " + file.string(), 0), 0u) << text;
    std::ifstream err(logged);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}), "");
  }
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
