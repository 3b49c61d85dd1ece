// The louvred roof of the Arbo pergola lets the sun through between its lamellas as they turn:
// measured on pictures of the ground under the roof, seen from in front between the posts.
#include <gtest/gtest.h>

#include <memory>

#include "composition/product_preview.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"

namespace parvel {
namespace {

using platform::Vec3;

// Mean luminance of the ground under the middle of the roof, where the side screens cast
// nothing at noon, with the lamellas turned to `movement` (0 closed flat, 1 turned upright).
float GroundUnderTheRoof(platform::RenderBackend& backend, float movement) {
  ProductPreviewRequest q;
  q.family = 2;
  q.product = 0;
  q.dayOfYear = 172;
  q.timeInHours = 12.f;
  q.movement = movement;
  q.width = 240;
  q.height = 320;
  ProductPreviewScene scene(q, backend);
  const ProductPreviewResult& r = scene.result();
  const Vec3 up(0.f, 1.f, 0.f);
  scene.LookFrom(r.wallFoot + r.wallOutward * 5.f + up * 0.8f, r.wallFoot + r.wallOutward * 0.8f);
  scene.RenderFrame();
  const platform::RgbImage img = scene.Capture();
  double sum = 0.0;
  int n = 0;
  for (float across = -0.6f; across <= 0.6f; across += 0.05f)
    for (float out = 0.3f; out <= 1.3f; out += 0.05f) {
      const platform::Vec2 p = scene.PixelOf(r.wallFoot + r.wallRight * across + r.wallOutward * out);
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const Vec3 c = img.At(x, y);
      sum += 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
      ++n;
    }
  EXPECT_GT(n, 100) << "the ground under the roof is not in the picture";
  return n ? static_cast<float>(sum / n) : 0.f;
}

TEST(PergolaLouvres, TheShadeUnderTheRoofFollowsTheLamellasAngle) {
  platform::Registry::Get().Reset();
  std::unique_ptr<platform::gles::GlesBackend> backend;
  try {
    backend = std::make_unique<platform::gles::GlesBackend>();
  } catch (const platform::RenderError& e) {
    FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
  }
  const float closed = GroundUnderTheRoof(*backend, 0.f), half = GroundUnderTheRoof(*backend, 0.5f),
              open = GroundUnderTheRoof(*backend, 1.f);
  // Flat and closed they shade the ground under the roof; turned, the sun comes through between
  // them, and more of it the more upright they stand.
  EXPECT_LT(closed + 0.1f, half) << "turning the lamellas lets no sun through";
  EXPECT_LT(half, open);
}

}  // namespace
}  // namespace parvel
