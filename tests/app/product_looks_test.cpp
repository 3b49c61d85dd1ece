// What the customer sees change on the awning of the typical run, checked by pixels on pictures
// of the product on the facade: the shade moves with the hour, the movement changes the
// outline, and a fabric scheme turns the fabric's pixels to its colour.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "composition/product_preview.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"

namespace parvel {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class ProductLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::Get().Reset();
    try {
      backend_ = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError& e) {
      FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
    }
    awning_.family = 1;
    awning_.product = 0;
    awning_.dayOfYear = 172;  // 21 June
    awning_.movement = 1.f;
    awning_.aimAtProduct = false;  // from the yard's start pose, close to the awning
    awning_.width = kWidth;
    awning_.height = kHeight;
  }
  ProductPreviewResult Render(const ProductPreviewRequest& q) { return RenderProductPreview(q, *backend_); }
  // Pixels that differ by more than a little between two pictures.
  template <typename F>
  static void ForChanged(const platform::RgbImage& a, const platform::RgbImage& b, float threshold, F f) {
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const platform::Vec3 d = a.At(x, y) - b.At(x, y);
        if (d.x + d.y + d.z > threshold) f(x, y);
      }
  }

  std::unique_ptr<platform::gles::GlesBackend> backend_;
  ProductPreviewRequest awning_;
};

// Where the awning's shade falls on the wall and the ground, seen from the product's centre: at
// 9:00 to one side, at 17:00 to the other.
TEST_F(ProductLooksTest, TheShadeLiesOnOppositeSidesAtNineAndAtFive) {
  float side[2] = {0.f, 0.f};
  const float hours[2] = {9.f, 17.f};
  for (int i = 0; i < 2; ++i) {
    ProductPreviewRequest q = awning_;
    q.timeInHours = hours[i];
    const auto lit = Render(q);
    q.productShadows = false;
    const auto unshaded = Render(q);
    double sum = 0.0;
    int n = 0;
    ForChanged(unshaded.image, lit.image, 0.15f, [&](int x, int) {
      sum += x;
      ++n;
    });
    ASSERT_GT(n, kWidth * kHeight / 400) << "no shade at " << hours[i];
    side[i] = static_cast<float>(sum / n) - lit.productPixel.x;
  }
  EXPECT_LT(side[0] * side[1], 0.f) << "shade at 9:00 " << side[0] << " px, at 17:00 " << side[1] << " px";
  EXPECT_GT(std::abs(side[0] - side[1]), kWidth / 40.f);
}

// Rolled in (0) and out (1), the awning covers a different part of the picture: the fabric and
// the arms come out under the cassette.
TEST_F(ProductLooksTest, TheMovementChangesTheOutline) {
  ProductPreviewRequest q = awning_;
  q.timeInHours = 11.f;
  q.productShadows = false;
  q.drawProduct = false;
  const auto empty = Render(q);
  q.drawProduct = true;
  std::vector<char> covered[2];
  for (int v = 0; v < 2; ++v) {
    q.movement = static_cast<float>(v);
    const auto shown = Render(q);
    covered[v].assign(static_cast<size_t>(kWidth * kHeight), 0);
    auto mark = [&](int x, int y) { covered[v][static_cast<size_t>(y * kWidth + x)] = 1; };
    ForChanged(empty.image, shown.image, 0.1f, mark);
    ForChanged(shown.image, empty.image, 0.1f, mark);
  }
  int onlyOut = 0, onlyIn = 0;
  for (size_t i = 0; i < covered[0].size(); ++i) {
    onlyOut += covered[1][i] && !covered[0][i];
    onlyIn += covered[0][i] && !covered[1][i];
  }
  EXPECT_GT(onlyOut, kWidth * kHeight / 50) << onlyOut << " pixels covered only when rolled out";
  EXPECT_LT(onlyIn, onlyOut / 4) << onlyIn << " pixels covered only when rolled in";
}

// Sand to bordeaux (fabric set 1, scheme 2): the pixels that change turn red.
TEST_F(ProductLooksTest, AFabricSchemeTurnsTheFabricToItsColour) {
  ProductPreviewRequest q = awning_;
  q.timeInHours = 11.f;
  const auto sand = Render(q);
  q.schemes = {{1, 2}};
  const auto bordeaux = Render(q);
  platform::Vec3 before(0.f), after(0.f);
  int n = 0;
  auto each = [&](int x, int y) {
    before += sand.image.At(x, y);
    after += bordeaux.image.At(x, y);
    ++n;
  };
  ForChanged(sand.image, bordeaux.image, 0.1f, each);
  ASSERT_GT(n, kWidth * kHeight / 100);
  before /= static_cast<float>(n);
  after /= static_cast<float>(n);
  // Bordeaux is a dark red (0.43, 0.09, 0.14): red well above green and blue, darker than sand.
  EXPECT_GT(after.x, after.y * 2.f) << after.x << " " << after.y << " " << after.z;
  EXPECT_GT(after.x, after.z * 1.5f);
  EXPECT_LT(after.x + after.y + after.z, before.x + before.y + before.z);
}

}  // namespace
}  // namespace parvel
