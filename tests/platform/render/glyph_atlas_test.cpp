// The glyph atlas as it fills: it grows taller with its glyphs kept where they were, and only
// at its largest is it cleared.
#include "platform/render/glyph_atlas.h"

#include <gtest/gtest.h>

#include "platform/render/render_error.h"

namespace {

using platform::GlyphAtlas;
using platform::GlyphQuad;

// Where a run's glyphs lie in the atlas, in texels, and how much coverage each holds there.
struct Placed {
  std::vector<std::array<int, 4>> boxes;
  std::vector<int> coverage;
};
Placed Place(GlyphAtlas& atlas, const char* text, float px) {
  std::vector<GlyphQuad> quads;
  atlas.AddRun(text, false, px, {0.f, 0.f}, quads);
  const auto& t = *atlas.texture();
  Placed p;
  for (const auto& q : quads) {
    const int x0 = static_cast<int>(std::lround(q.uvMin.x * t.width)),
              x1 = static_cast<int>(std::lround(q.uvMax.x * t.width));
    const int y0 = static_cast<int>(std::lround(q.uvMax.y * t.height)),
              y1 = static_cast<int>(std::lround(q.uvMin.y * t.height));
    p.boxes.push_back({x0, y0, x1, y1});
    int sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3];
    p.coverage.push_back(sum);
  }
  return p;
}

TEST(GlyphAtlas, GrowsKeepingItsGlyphsAndClearsOnlyAtItsLargest) {
  std::unique_ptr<GlyphAtlas> made;
  try {
    made = std::make_unique<GlyphAtlas>(128, 512);
  } catch (const platform::RenderError& e) {
    GTEST_SKIP() << e.what();
  }
  GlyphAtlas& atlas = *made;
  const Placed first = Place(atlas, "Hübner", 24.f);
  ASSERT_EQ(first.boxes.size(), 6u);
  for (int c : first.coverage) EXPECT_GT(c, 0);
  const int generation = atlas.generation();
  // Other sizes until the atlas has grown.
  float px = 20.f;
  while (atlas.texture()->height == 128 && px < 128.f) Place(atlas, "abcdefghij", px += 1.f);
  EXPECT_GT(atlas.generation(), generation);
  EXPECT_EQ(atlas.clears(), 0);
  // The same glyphs in the same texels, with the same coverage.
  const Placed again = Place(atlas, "Hübner", 24.f);
  EXPECT_EQ(again.boxes, first.boxes);
  EXPECT_EQ(again.coverage, first.coverage);
  // Grown to its largest, it starts again.
  while (atlas.clears() == 0 && px < 128.f) Place(atlas, "abcdefghij", px += 1.f);
  EXPECT_EQ(atlas.clears(), 1);
  EXPECT_EQ(atlas.texture()->height, 512);
}

}  // namespace
