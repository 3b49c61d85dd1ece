/*
 * Turns UTF-8 text into textured quads, from word wrapping down to single glyph bitmaps.
 * LayoutTextBlock splits runs into words, measures them to form lines, then has AddRun place each
 * word on its baseline. Measure and AddRun both fetch glyphs through Get, which rasterises on a
 * miss and packs the bitmap on a shelf, a row of glyphs filled left to right. So even measuring
 * can change the atlas: Get may call Grow or Clear, and both raise the generation.
 */
#include "platform/render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/content/content_limits.h"
#include "platform/log/log.h"
#include "platform/render/render_error.h"

namespace platform {

namespace {
constexpr int kMaxRaster = 128;  // larger text scales the 128-pixel glyphs
// Glyphs start on a grid of cells with an empty cell between them, and the texture keeps the mip
// levels whose texels do not span a cell: a glyph then samples the same at any place in the atlas,
// so the order in which glyphs came (which text was drawn first) never shows.
constexpr int kCell = 8;
constexpr int kMipLevels = 4;
// Rounds up to a multiple of kCell: 13 gives 16, and 16 stays 16.
int Align(int v) {
  return (v + kCell - 1) / kCell * kCell;
}

// The environment's folder is searched first, so it overrides the system ones when both hold the
// file.
std::filesystem::path FindFont(const std::string& file) {
  std::vector<std::filesystem::path> folders;
  if (const char* dir = std::getenv("PARVEL_FONT_DIR")) folders.emplace_back(dir);
  folders.emplace_back("/usr/share/fonts/truetype/dejavu");
  folders.emplace_back("/usr/share/fonts/dejavu");
  for (const auto& f : folders)
    if (std::filesystem::exists(f / file)) return f / file;
  throw RenderError("font " + file + " not found (install fonts-dejavu-core)");
}
}  // namespace

struct GlyphAtlas::Faces {
  FT_Library library = nullptr;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
  // The faces go before the library, because FT_Done_FreeType also destroys the faces still open.
  // The null checks matter when the constructor throws halfway: this destructor then frees only
  // what was loaded.
  ~Faces() {
    if (regular) FT_Done_Face(regular);
    if (bold) FT_Done_Face(bold);
    if (library) FT_Done_FreeType(library);
  }
  FT_Face Load(const std::string& file) {
    const auto path = FindFont(file);
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
      throw RenderError("font " + path.string() + " cannot be read");
    return face;
  }
};

GlyphAtlas::GlyphAtlas(int size, int maxHeight)
    : faces_(std::make_unique<Faces>()),
      texture_(std::make_shared<Texture>()),
      maxHeight_(std::max(size, maxHeight)) {
  if (FT_Init_FreeType(&faces_->library) != 0) throw RenderError("FreeType cannot start");
  faces_->regular = faces_->Load("DejaVuSans.ttf");
  faces_->bold = faces_->Load("DejaVuSans-Bold.ttf");
  texture_->name = "glyph atlas";
  texture_->width = size;
  texture_->height = size;
  texture_->SetWrap(TextureWrap::Clamp);
  texture_->mipLevels = kMipLevels;
  Clear();
}

// Defined here because unique_ptr needs the complete Faces type to delete it.
GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Clear() {
  texture_->rgba.assign(static_cast<size_t>(texture_->width) * static_cast<size_t>(texture_->height) * 4, 0);
  // Empty texels are white with zero alpha, so filtering at a glyph's edge fades its coverage
  // without darkening its colour.
  for (size_t i = 0; i < texture_->rgba.size(); i += 4)
    texture_->rgba[i] = texture_->rgba[i + 1] = texture_->rgba[i + 2] = 255;
  glyphs_.clear();
  shelfX_ = shelfY_ = kCell;
  shelfH_ = 0;
  ++generation_;
  texture_->Touch();
}

bool GlyphAtlas::Grow() {
  if (texture_->height >= maxHeight_) return false;
  // Rows are stored top first: the new rows come below the old ones, which keep their place.
  const int height = std::min(texture_->height * 2, maxHeight_);
  const size_t row = static_cast<size_t>(texture_->width) * 4;
  // The width never changes, so old pixels keep their offsets and the stored glyph places stay
  // valid.
  texture_->rgba.resize(row * static_cast<size_t>(height), 0);
  for (size_t i = row * static_cast<size_t>(texture_->height); i < texture_->rgba.size(); i += 4)
    texture_->rgba[i] = texture_->rgba[i + 1] = texture_->rgba[i + 2] = 255;
  texture_->height = height;
  // A quad's v is y divided by the height: row 512 of 1024 is 0.5, but 0.25 once the height is
  // 2048.
  ++generation_;
  texture_->Touch();
  return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t c, bool bold, int raster) {
  const auto key = std::make_tuple(bold, raster, c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  FT_Face face = bold ? faces_->bold : faces_->regular;
  // Set on each miss, since one face serves every raster size. Width 0 means the same as the
  // height.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(raster));
  Glyph g;
  // When loading fails, the zero-sized glyph with no advance is still cached below, so the load is
  // not tried again until a Clear.
  if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    // FreeType gives the advance in 64ths of a pixel: 640 is 10 pixels.
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.f;
    const int W = texture_->width, H = texture_->height;
    if (shelfX_ + g.w > W) {
      shelfX_ = kCell;
      // The next shelf starts below the tallest glyph of this one plus an empty cell: from 8 with
      // height 30, Align(38) + 8 = 48.
      shelfY_ = Align(shelfY_ + shelfH_) + kCell;
      shelfH_ = 0;
    }
    // Nothing is stored for this glyph yet, so after growing or clearing the whole lookup starts
    // again. After Grow it goes on at the current shelf, after Clear at the first.
    if (shelfY_ + g.h > H) {
      if (!Grow()) {
        LogLine("Glyph atlas full, starting again");
        ++clears_;
        Clear();
      }
      return Get(c, bold, raster);
    }
    g.x = shelfX_;
    g.y = shelfY_;
    // Only alpha is written, as the colour is already white. Source rows are pitch bytes apart,
    // which need not equal the glyph's width.
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        texture_->rgba
            [(static_cast<size_t>(g.y + y) * static_cast<size_t>(W) + static_cast<size_t>(g.x + x)) * 4 + 3] =
            bm.buffer[y * bm.pitch + x];
    shelfX_ = Align(shelfX_ + g.w) + kCell;
    shelfH_ = std::max(shelfH_, g.h);
    texture_->Touch();
  }
  return glyphs_.emplace(key, g).first->second;
}

std::vector<char32_t> GlyphAtlas::DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A byte that cannot lead a sequence, or a sequence cut off by the end, gives U+FFFD and skips
    // one byte, so decoding resumes at the next.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte. For C3 A9, C3 & 1F = 3, then 3 << 6 | 29
    // (hex) gives E9, the letter é.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(c);
    i += static_cast<size_t>(len);
  }
  return out;
}

float GlyphAtlas::AddRun(std::string_view utf8, bool bold, float px, Vec2 pen, std::vector<GlyphQuad>& out) {
  // Glyphs exist at whole sizes from 4 to 128 and the quads make up the rest: 200 pixels uses
  // raster 128 at scale 1.5625.
  const int raster = std::clamp(static_cast<int>(std::lround(px)), 4, kMaxRaster);
  const float scale = px / static_cast<float>(raster);
  // The run's glyphs first, then their quads against the atlas's size after them: a glyph may
  // have made it grow.
  std::vector<Glyph> glyphs;
  for (char32_t c : DecodeUtf8(utf8)) glyphs.push_back(Get(c, bold, raster));
  const float W = static_cast<float>(texture_->width), H = static_cast<float>(texture_->height);
  const float start = pen.x;
  for (const Glyph& g : glyphs) {
    // A space has no bitmap and makes no quad, but still moves the pen.
    if (g.w > 0 && g.h > 0) {
      GlyphQuad q;
      q.min =
          Vec2(pen.x + static_cast<float>(g.left) * scale, pen.y + static_cast<float>(g.top - g.h) * scale);
      q.max = q.min + Vec2(static_cast<float>(g.w), static_cast<float>(g.h)) * scale;
      // The quad's lower edge takes the bitmap's last row, because y points up while v grows
      // downwards.
      q.uvMin = Vec2(static_cast<float>(g.x) / W, static_cast<float>(g.y + g.h) / H);
      q.uvMax = Vec2(static_cast<float>(g.x + g.w) / W, static_cast<float>(g.y) / H);
      out.push_back(q);
    }
    pen.x += g.advance * scale;
  }
  return pen.x - start;
}

// Uses the same raster size as AddRun, so the measured width agrees with the drawn one up to float
// rounding.
float GlyphAtlas::Measure(std::string_view utf8, bool bold, float px) {
  const int raster = std::clamp(static_cast<int>(std::lround(px)), 4, kMaxRaster);
  float w = 0.f;
  for (char32_t c : DecodeUtf8(utf8)) w += Get(c, bold, raster).advance;
  return w * px / static_cast<float>(raster);
}

// The vertical metrics come from the regular face for bold text too, so mixed weights share one
// baseline and line height.
float GlyphAtlas::Ascender(float px) const {
  return static_cast<float>(faces_->regular->ascender) / static_cast<float>(faces_->regular->units_per_EM) *
         px;
}
float GlyphAtlas::Descender(float px) const {
  // FreeType's descender is negative below the baseline, hence the sign.
  return -static_cast<float>(faces_->regular->descender) / static_cast<float>(faces_->regular->units_per_EM) *
         px;
}
float GlyphAtlas::LineHeight(float px) const {
  return static_cast<float>(faces_->regular->height) / static_cast<float>(faces_->regular->units_per_EM) * px;
}

std::vector<GlyphQuad> LayoutTextBlock(GlyphAtlas& atlas, const TextBlock& b) {
  // Words (with the spaces after them) keep their run's weight; lines break at '\n' and, when
  // wrapping, before a word that would pass the box's right edge.
  struct Word {
    std::string text;
    bool bold;
    bool newline;
  };
  std::vector<Word> words;
  // However long the text it is given, a block draws at most kMaxTextGlyphs characters.
  size_t characters = 0;
  for (const auto& [text, bold] : b.runs) {
    std::string cur;
    for (char ch : text) {
      // Counts only bytes that start a character, over all runs together. The break comes at the
      // next character's first byte, so the last one kept is whole, and the text gathered so far
      // is still pushed below.
      if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80 && ++characters > kMaxTextGlyphs) break;
      if (ch == '\n') {
        if (!cur.empty()) words.push_back({cur, bold, false});
        words.push_back({"", bold, true});
        cur.clear();
      } else {
        // A word ends where a non-space follows a space: "big red" gives "big " and "red". Words
        // also end with their run, so a line may break between two runs without a space.
        if (ch != ' ' && !cur.empty() && cur.back() == ' ') {
          words.push_back({cur, bold, false});
          cur.clear();
        }
        cur += ch;
      }
    }
    if (!cur.empty()) words.push_back({cur, bold, false});
  }
  const float width = b.max.x - b.min.x;
  struct Line {
    // These pointers stay valid because the word list is complete before lines are built.
    std::vector<const Word*> words;
    float width = 0.f;
  };
  std::vector<Line> lines(1);
  for (const auto& w : words) {
    if (w.newline) {
      lines.emplace_back();
      continue;
    }
    // Measuring also rasterises the glyphs, so any growth of the atlas happens before the first
    // quad is made.
    const float ww = atlas.Measure(w.text, w.bold, b.fontSize);
    // The first word of a line is never wrapped, so one wider than the box overflows instead of
    // leaving an empty line. The half pixel absorbs rounding in the summed widths.
    if (b.wrap && !lines.back().words.empty() && lines.back().width + ww > width + 0.5f) {
      lines.emplace_back();
    }
    lines.back().words.push_back(&w);
    lines.back().width += ww;
  }
  const float lh = atlas.LineHeight(b.fontSize);
  const float total = lh * static_cast<float>(lines.size());
  // The y of the block's upper edge. Centred in a box from 0 to 100, a total of 40 gives 70, and
  // the text fills 30 to 70.
  float top = b.valign == 0 ? b.max.y : b.valign == 2 ? b.min.y + total : (b.min.y + b.max.y + total) * 0.5f;
  std::vector<GlyphQuad> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    float x = b.align == 0   ? b.min.x
              : b.align == 2 ? b.max.x - l.width
                             : (b.min.x + b.max.x - l.width) * 0.5f;
    // Height beyond ascender and descender is split evenly: with line height 30, ascender 20 and
    // descender 6, the baseline lies 22 below the line's top.
    const float baseline = top - static_cast<float>(i) * lh - atlas.Ascender(b.fontSize) -
                           (lh - atlas.Ascender(b.fontSize) - atlas.Descender(b.fontSize)) * 0.5f;
    for (const Word* w : l.words) x += atlas.AddRun(w->text, w->bold, b.fontSize, Vec2(x, baseline), out);
  }
  return out;
}

}  // namespace platform
