#pragma once
// Glyphs of DejaVu Sans (regular and bold) rasterised on demand with FreeType into one atlas
// texture (white, coverage in alpha). The texture's version grows only when a glyph is added,
// so a backend uploads it again only then. Quads are in pixels, y up, from the pen position.
// A full atlas grows taller, keeping its glyphs where they are, up to `maxHeight`; only then is
// it cleared. Either voids the quads made before (their v coordinates, or their glyphs): a
// renderer lays out again what it draws in a frame whose layout saw the generation change.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace platform {

struct GlyphQuad {
  Vec2 min{0.f}, max{0.f};
  Vec2 uvMin{0.f}, uvMax{0.f};  // v = 0 at the atlas's first (top) row
};

class GlyphAtlas {
 public:
  // Throws RenderError naming the font file when it cannot be loaded.
  explicit GlyphAtlas(int size = 1024, int maxHeight = 4096);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Grows when the atlas grew or was cleared: quads made before are void.
  int generation() const { return generation_; }
  // Times it was cleared because it could grow no further.
  int clears() const { return clears_; }
  // Appends the quads of a run whose pen starts at `pen`; returns the pen's advance.
  float AddRun(std::string_view utf8, bool bold, float pixelSize, Vec2 pen, std::vector<GlyphQuad>& out);
  float Measure(std::string_view utf8, bool bold, float pixelSize);
  float Ascender(float pixelSize) const;   // above the baseline, positive
  float Descender(float pixelSize) const;  // below the baseline, positive
  float LineHeight(float pixelSize) const;

  static std::vector<char32_t> DecodeUtf8(std::string_view s);

 private:
  struct Glyph {
    int w = 0, h = 0, left = 0, top = 0;
    float advance = 0.f;
    int x = 0, y = 0;  // place in the atlas
  };
  const Glyph& Get(char32_t c, bool bold, int rasterSize);
  void Clear();
  // Doubles the height, up to the maximum; false when it cannot grow.
  bool Grow();
  struct Faces;
  std::unique_ptr<Faces> faces_;
  std::shared_ptr<Texture> texture_;
  std::map<std::tuple<bool, int, char32_t>, Glyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  int generation_ = 0;
  int clears_ = 0;
  int maxHeight_;
};

// Lays out rich-text runs in a box (pixels, y up) with alignment and word wrap.
struct TextBlock {
  std::vector<std::pair<std::string, bool>> runs;  // text, bold
  float fontSize = 32.f;
  Vec2 min{0.f}, max{0.f};
  int align = 0;   // 0 left, 1 centre, 2 right
  int valign = 1;  // 0 top, 1 middle, 2 bottom
  bool wrap = true;
};
std::vector<GlyphQuad> LayoutTextBlock(GlyphAtlas& atlas, const TextBlock& block);

}  // namespace platform
