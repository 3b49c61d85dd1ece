// The light and the models as a buyer judges them, measured on small pictures of each family on
// the facade: the hour lights the wall, shade keeps the sky's light, a light fabric reads light
// from below, stripes keep their width, every movement shows, and every catalogue size stands on
// the ground and against the wall within the budgets of a product viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "composition/product_preview.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/image_file.h"
#include "platform/render/render_error.h"

namespace parvel {
namespace {

using platform::Vec3;

float Luminance(const Vec3& c) {
  return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

struct Model {
  int family;
  int product;
};
constexpr Model kModels[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};

class ProductLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::Get().Reset();
    try {
      backend_ = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError& e) {
      FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
    }
  }
  ProductPreviewResult Render(ProductPreviewRequest q, int width = 180, int height = 320) {
    q.width = width;
    q.height = height;
    return RenderProductPreview(q, *backend_);
  }
  // Mean luminance over a rectangle of the picture, clamped to it.
  static float MeanLuminance(const platform::RgbImage& img, int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, 0, img.width - 1), x1 = std::clamp(x1, x0 + 1, img.width);
    y0 = std::clamp(y0, 0, img.height - 1), y1 = std::clamp(y1, y0 + 1, img.height);
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += Luminance(img.At(x, y));
    return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
  }
  std::unique_ptr<platform::gles::GlesBackend> backend_;
};

// The wall behind each family's product, without the product: dim in the morning when the sun
// is not yet on this south facade, bright before noon, and night at 23:00. At night the product
// casts no shade at all.
TEST_F(ProductLightTest, TheWallFollowsTheHour) {
  for (int family = 0; family < 3; ++family) {
    SCOPED_TRACE("family " + std::to_string(family));
    ProductPreviewRequest q;
    q.family = family;
    q.dayOfYear = 172;
    q.drawProduct = false;
    float wall[3];
    const float hours[3] = {7.f, 11.f, 23.f};
    for (int i = 0; i < 3; ++i) {
      q.timeInHours = hours[i];
      const auto r = Render(q);
      // The upper half of the product's rectangle: facade for every family.
      wall[i] = MeanLuminance(r.image, static_cast<int>(r.productPixelMin.x),
                              static_cast<int>(r.productPixelMin.y), static_cast<int>(r.productPixelMax.x),
                              static_cast<int>((r.productPixelMin.y + r.productPixelMax.y) * 0.5f));
    }
    EXPECT_LT(wall[0] * 1.2f, wall[1]) << "07:00 " << wall[0] << ", 11:00 " << wall[1];
    EXPECT_LT(wall[2], 0.08f) << "23:00 is not night: " << wall[2];
    EXPECT_GT(wall[1], 0.5f) << "a sunlit white wall reads dark: " << wall[1];

    q.drawProduct = true;
    q.timeInHours = 23.f;
    const auto night = Render(q);
    q.productShadows = false;
    const auto unshaded = Render(q);
    int differ = 0;
    for (int y = 0; y < night.image.height; ++y)
      for (int x = 0; x < night.image.width; ++x)
        differ += glm::length(night.image.At(x, y) - unshaded.image.At(x, y)) > 0.02f;
    EXPECT_EQ(differ, 0) << "the product casts a shade at night";
  }
}

// Inside each product's shade the picture keeps the sky's light: darker than the lit surface it
// falls on by the sun's share, never a black fill. With the sky's light a third to a half of a
// lit surface's, the shade keeps between a fifth and four fifths of the light.
TEST_F(ProductLightTest, ShadeKeepsTheSkysLight) {
  for (int family = 0; family < 3; ++family) {
    SCOPED_TRACE("family " + std::to_string(family));
    ProductPreviewRequest q;
    q.family = family;
    q.timeInHours = 11.f;
    const auto shaded = Render(q);
    q.productShadows = false;
    const auto lit = Render(q);
    std::vector<float> ratios;
    for (int y = 0; y < lit.image.height; ++y)
      for (int x = 0; x < lit.image.width; ++x) {
        const float a = Luminance(shaded.image.At(x, y)), b = Luminance(lit.image.At(x, y));
        if (b - a > 0.05f) ratios.push_back(a / b);
      }
    ASSERT_GT(ratios.size(), static_cast<size_t>(180 * 320 / 400)) << "no shade to see";
    std::sort(ratios.begin(), ratios.end());
    const float median = ratios[ratios.size() / 2];
    EXPECT_GT(median, 0.2f) << "the shade is near black";
    EXPECT_LT(median, 0.8f) << "the shade is hardly darker than the light";
    EXPECT_GT(ratios[ratios.size() / 20], 0.12f) << "part of the shade is a black fill";
  }
}

// From where the customer stands the awning is seen from below: a light fabric reads light there
// (the sun shines through it and the ground throws light up), a dark one dark.
TEST_F(ProductLightTest, ALightFabricIsLightFromBelow) {
  ProductPreviewRequest q;
  q.family = 1;
  q.timeInHours = 11.f;
  q.schemes = {{1, 1}};  // ecru
  const auto ecru = Render(q);
  q.schemes = {{1, 3}};  // anthracite
  const auto dark = Render(q);
  double light = 0.0, heavy = 0.0;
  int n = 0;
  for (int y = 0; y < ecru.image.height; ++y)
    for (int x = 0; x < ecru.image.width; ++x) {
      const Vec3 a = ecru.image.At(x, y), b = dark.image.At(x, y);
      if (glm::length(a - b) < 0.1f) continue;  // the fabric is where the two differ
      light += Luminance(a);
      heavy += Luminance(b);
      ++n;
    }
  ASSERT_GT(n, 180 * 320 / 100);
  EXPECT_GT(light / n, 0.55) << "ecru reads dark from below";
  EXPECT_GT(light, heavy * 2.0) << "ecru and anthracite look alike from below";
}

// The blue stripes (12 cm) across the awning: the canopy, seen from below, and the valance each
// show as many stripes as their 3.4 m width holds, so the stripes have their real width and are
// the same on both.
TEST_F(ProductLightTest, StripesKeepTheirWidthOnCanopyAndValance) {
  ProductPreviewRequest q;
  q.family = 1;
  q.timeInHours = 11.f;
  q.schemes = {{1, 4}};
  const auto r = Render(q, 540, 960);
  const auto kind = [](const Vec3& c) {  // 1 blue, 2 white, 0 neither
    if (c.z - c.x > 0.12f && c.z > c.y) return 1;
    if (c.z - c.x < 0.06f && Luminance(c) > 0.3f) return 2;
    return 0;
  };
  // Rows that cross stripes, with the number of stripes each crosses.
  std::vector<std::pair<int, int>> rows;
  for (int y = 0; y < r.image.height; ++y) {
    int stripes = 0, last = 0, run = 0;
    for (int x = 0; x < r.image.width; ++x) {
      const int k = kind(r.image.At(x, y));
      run = k == last ? run + 1 : 1;
      if (k != 0 && k != last && run == 1) {
        // A stripe counts once it is two pixels wide.
        const int next = x + 1 < r.image.width ? kind(r.image.At(x + 1, y)) : 0;
        if (next == k) ++stripes;
      }
      if (k != 0) last = k;
    }
    if (stripes >= 12) rows.emplace_back(y, stripes);
  }
  // Two bands of such rows, the front bar between them.
  std::vector<std::vector<int>> bands;
  int lastRow = -10;
  for (const auto& [y, n] : rows) {
    if (y > lastRow + 2) bands.emplace_back();
    bands.back().push_back(n);
    lastRow = y;
  }
  ASSERT_GE(bands.size(), 2u) << "the stripes show on the canopy and the valance";
  const float expected = 3.4f / 0.12f;
  for (auto& band : bands) {
    if (band.size() < 3) continue;
    std::sort(band.begin(), band.end());
    const float median = static_cast<float>(band[band.size() / 2]);
    EXPECT_NEAR(median, expected, expected * 0.1f) << "stripes of the wrong width";
  }
}

// Every movement shows: all the way in and all the way out differ on the product and its shade.
TEST_F(ProductLightTest, EveryMovementShows) {
  for (const auto& [family, product] : kModels) {
    SCOPED_TRACE("family " + std::to_string(family) + " product " + std::to_string(product));
    ProductPreviewRequest q;
    q.family = family;
    q.product = product;
    q.timeInHours = 11.f;
    q.movement = 0.f;
    const auto in = Render(q);
    q.movement = 1.f;
    const auto out = Render(q);
    int changed = 0;
    double sumX = 0.0;
    for (int y = 0; y < in.image.height; ++y)
      for (int x = 0; x < in.image.width; ++x)
        if (glm::length(in.image.At(x, y) - out.image.At(x, y)) > 0.1f) {
          ++changed;
          sumX += x;
        }
    ASSERT_GT(changed, 180 * 320 / 200) << "the movement changes nothing";
    const double x = sumX / changed;
    EXPECT_GT(x, out.productPixelMin.x);
    EXPECT_LT(x, out.productPixelMax.x);
  }
}

// Every model at the catalogue's smallest, default and largest size: no vertex under the lawn
// or behind the wall's face, the triangle budget held; the model files and textures within
// their budgets; the two models of a family told apart from the customer's spot.
TEST_F(ProductLightTest, EverySizeStandsOnTheGroundAgainstTheWallWithinBudget) {
  const auto families = nlohmann::json::parse(
      std::ifstream(std::filesystem::path(PARVEL_CONTENT_DIR) / "catalogue/families.assets.json"));
  for (const auto& [family, product] : kModels) {
    const auto& entry =
        families["assets"][static_cast<size_t>(family)]["_products"][static_cast<size_t>(product)];
    const std::string prefab = entry["prefab"].get<std::string>();
    SCOPED_TRACE(prefab);
    const auto gltf = std::filesystem::path(PARVEL_CONTENT_DIR) / (prefab + ".gltf");
    const auto doc = nlohmann::json::parse(std::ifstream(gltf));
    const auto& root = doc["nodes"][0]["extras"]["components"];
    nlohmann::json productFields;
    for (const auto& c : root)
      if (c["type"] == "Product") productFields = c;
    uintmax_t bytes = std::filesystem::file_size(gltf);
    for (const auto& b : doc["buffers"])
      bytes += std::filesystem::file_size(gltf.parent_path() / b["uri"].get<std::string>());
    EXPECT_LE(bytes, 4u << 20) << "the model file is larger than 4 MB";
    for (const auto& image : doc.value("images", nlohmann::json::array())) {
      const auto picture = platform::LoadImageFile(gltf.parent_path() / image["uri"].get<std::string>());
      EXPECT_LE(std::max(picture->width, picture->height), 2048);
    }
    const Vec3 sizes[3] = {
        {productFields["_minSize"][0], productFields["_minSize"][1], productFields["_minSize"][2]},
        {productFields["_defaultWidth"], -1.f, productFields["_defaultDepth"]},
        {productFields["_maxSize"][0], productFields["_maxSize"][1], productFields["_maxSize"][2]}};
    for (const Vec3& size : sizes) {
      for (const float movement : {0.f, 1.f}) {
        ProductPreviewRequest q;
        q.family = family;
        q.product = product;
        q.movement = movement;
        if (size.y > 0.f) q.size = size;
        q.width = 32;
        q.height = 32;
        const auto r = RenderProductPreview(q, *backend_);
        SCOPED_TRACE("size " + std::to_string(r.size.x) + " x " + std::to_string(r.size.y) + ", movement " +
                     std::to_string(movement));
        EXPECT_GT(r.lowestAboveGround, -0.002f) << "a part goes into the lawn";
        EXPECT_LT(r.deepestBehindWall, 0.002f) << "a part goes into the wall";
        EXPECT_LE(r.triangles, 50000);
        EXPECT_GT(r.triangles, 200) << "boxes, not the product's parts";
      }
    }
  }
  // The catalogue's materials (fabrics) keep the same limit.
  for (const char* folder : {"catalogue/textures", "models/textures"})
    for (const auto& f :
         std::filesystem::directory_iterator(std::filesystem::path(PARVEL_CONTENT_DIR) / folder)) {
      const auto picture = platform::LoadImageFile(f.path());
      EXPECT_LE(std::max(picture->width, picture->height), 2048) << f.path();
    }
  // The two models of each family at the same size, seen as the customer sees them.
  for (int family = 0; family < 3; ++family) {
    SCOPED_TRACE("family " + std::to_string(family));
    ProductPreviewRequest q;
    q.family = family;
    q.timeInHours = 11.f;
    const auto first = Render(q);
    q.product = 1;
    q.size = first.size;
    const auto second = Render(q);
    double diff = 0.0;
    int n = 0;
    for (int y = static_cast<int>(first.productPixelMin.y); y < static_cast<int>(first.productPixelMax.y);
         ++y)
      for (int x = static_cast<int>(first.productPixelMin.x); x < static_cast<int>(first.productPixelMax.x);
           ++x) {
        if (x < 0 || y < 0 || x >= 180 || y >= 320) continue;
        diff += glm::length(first.image.At(x, y) - second.image.At(x, y));
        ++n;
      }
    ASSERT_GT(n, 0);
    EXPECT_GT(diff / n, 0.06) << "the two models look alike";
  }
}

}  // namespace
}  // namespace parvel
