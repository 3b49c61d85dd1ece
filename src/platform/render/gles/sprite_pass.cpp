/*
 * Draws whatever is made of coloured, optionally textured triangles: world-space lines and labels,
 * lens flares and the screen's UI. Lines, flares, UI batches and label backings are built as
 * vertex lists on the CPU and go through Draw, which streams them into one shared buffer and picks
 * the shader variant from the texture. Label glyphs instead keep a buffer for each renderer id,
 * rebuilt when their content or the atlas changes and dropped by Sweep after a spell without use.
 * Glyph quads are only good for the atlas generation they were laid out in, so both text paths
 * compare generations.
 */
#include "platform/render/gles/sprite_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/content/content_limits.h"
#include "platform/render/gles/program_cache.h"
#include "platform/render/gles/texture_cache.h"
#include "platform/render/ui_draw_list.h"

namespace platform::gles {

namespace {

// Writes into the bound vertex array and ties it to the buffer bound to GL_ARRAY_BUFFER at this
// moment, so both must be bound first. Locations 0, 1 and 2 match kSpriteVertex.
void SetupSpriteAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
}

// Appends six vertices, two triangles sharing the diagonal from min to max, since batches are
// drawn without an index buffer.
void AddQuad(std::vector<SpriteVertex>& v, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Vec4& color,
             float z = 0.f) {
  const SpriteVertex a{{min.x, min.y, z}, {uvMin.x, uvMin.y}, color},
      b{{max.x, min.y, z}, {uvMax.x, uvMin.y}, color}, c{{max.x, max.y, z}, {uvMax.x, uvMax.y}, color},
      d{{min.x, max.y, z}, {uvMin.x, uvMax.y}, color};
  v.insert(v.end(), {a, b, c, a, c, d});
}

// The same quad turned counter-clockwise by `degrees` about `pivot`.
void AddTurnedQuad(std::vector<SpriteVertex>& v, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                   const Vec4& color, float degrees, Vec2 pivot) {
  // The list may already hold other quads of the batch, so only the vertices from here on are
  // turned. At 90 degrees a corner at (1, 0) from the pivot moves to (0, 1).
  const size_t first = v.size();
  AddQuad(v, min, max, uvMin, uvMax, color);
  const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
  for (size_t i = first; i < v.size(); ++i) {
    const Vec2 p = Vec2(v[i].position.x, v[i].position.y) - pivot;
    v[i].position.x = pivot.x + p.x * c - p.y * s;
    v[i].position.y = pivot.y + p.x * s + p.y * c;
  }
}

// Measures V from the opposite edge, 0.25 becoming 0.75. Glyph quads need it; UI rectangles pass
// their coordinates through unchanged.
Vec2 FlipV(Vec2 uv) {
  return {uv.x, 1.f - uv.y};
}

}  // namespace

SpritePass::SpritePass(ProgramCache& programs, TextureCache& textures)
    : programs_(programs),
      textures_(textures),
      flare_(MakeTexture()),
      streamVao_(MakeVertexArray()),
      streamVbo_(MakeBuffer()) {
  const int fs = 64;
  std::vector<uint8_t> glow(fs * fs * 4, 255);
  for (int y = 0; y < fs; ++y)
    for (int x = 0; x < fs; ++x) {
      // Distance from the centre, 1 at the rim and held there in the corners. Alpha falls as (1 -
      // d) squared: half way out it is 64 of 255. The colour channels stay white, so the vertex
      // colour alone tints the glow.
      const float d = std::min(1.f, glm::length(Vec2(x + 0.5f, y + 0.5f) / (fs * 0.5f) - Vec2(1.f)));
      glow[static_cast<size_t>(y * fs + x) * 4 + 3] =
          static_cast<uint8_t>(std::lround((1.f - d) * (1.f - d) * 255.f));
    }
  glBindTexture(GL_TEXTURE_2D, flare_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fs, fs, 0, GL_RGBA, GL_UNSIGNED_BYTE, glow.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The vertex array remembers the buffer's name, not its storage, so Draw can refill the buffer
  // without setting the attributes again.
  glBindVertexArray(streamVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_.get());
  SetupSpriteAttributes();
  glBindVertexArray(0);
}

// The sprite variant of a texture: none for white, the glyph variant for the atlas.
uint32_t SpritePass::FeaturesOf(GLuint texture) {
  if (texture == textures_.white()) return 0u;
  // The atlas is looked at only if it exists, so drawing lines or flares does not create one.
  if (atlas_ && texture == textures_.Get(atlas_->texture())) return sprite_feature::kGlyphs;
  return sprite_feature::kTexture;
}

void SpritePass::Draw(const std::vector<SpriteVertex>& v, const Mat4& mvp, GLuint texture) {
  if (v.empty()) return;
  const uint32_t features = FeaturesOf(texture);
  Program& sprite = programs_.Use({ProgramKind::Sprite, features});
  glUniformMatrix4fv(sprite["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
  // The variant without switches has no sampler, so the texture binding is left alone.
  if (features) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  glBindVertexArray(streamVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_.get());
  // Replacing the whole store on each call lets the driver hand out fresh memory instead of
  // waiting for an earlier draw that still reads the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)), v.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

// Made on first use, so a frame without text or UI does not pay for it.
GlyphAtlas& SpritePass::Atlas() {
  if (!atlas_) atlas_ = std::make_unique<GlyphAtlas>();
  return *atlas_;
}

void SpritePass::DrawLines(const RenderFrame& f) {
  std::vector<SpriteVertex> v;
  for (const LineDraw& l : f.lines) {
    // The full length comes first, because width and colour are graded by distance along the line,
    // not by point index.
    float total = 0.f;
    for (size_t i = 1; i < l.positions.size(); ++i) total += glm::length(l.positions[i] - l.positions[i - 1]);
    float run = 0.f;
    for (size_t i = 1; i < l.positions.size(); ++i) {
      const Vec3 a = l.positions[i - 1], b = l.positions[i];
      const float len = glm::length(b - a);
      // Segments of length 1 and 3 cover 0 to 0.25 and 0.25 to 1.
      const float t0 = total > 0.f ? run / total : 0.f, t1 = total > 0.f ? (run + len) / total : 1.f;
      run += len;
      // Widen across the segment, facing the camera.
      Vec3 side = glm::cross(b - a, f.cameraPosition - (a + b) * 0.5f);
      // A segment of no length, or one pointing straight at the camera, has no sideways direction
      // and normalising would divide by zero. The distance run is already advanced, so the later
      // segments keep their grading.
      if (glm::length(side) < 1e-9f) continue;
      side = glm::normalize(side);
      const Vec3 sa = side * glm::mix(l.startWidth, l.endWidth, t0) * 0.5f,
                 sb = side * glm::mix(l.startWidth, l.endWidth, t1) * 0.5f;
      const Vec4 ca = glm::mix(l.startColor, l.endColor, t0), cb = glm::mix(l.startColor, l.endColor, t1);
      const SpriteVertex p0{a - sa, {0.5f, 0.5f}, ca}, p1{a + sa, {0.5f, 0.5f}, ca},
          p2{b + sb, {0.5f, 0.5f}, cb}, p3{b - sb, {0.5f, 0.5f}, cb};
      v.insert(v.end(), {p0, p1, p2, p0, p2, p3});
    }
  }
  Draw(v, f.projection * f.view, textures_.white());
}

void SpritePass::DrawTexts(const RenderFrame& f) {
  GlyphAtlas& a = Atlas();
  const Mat4 vp = f.projection * f.view;
  for (const TextDraw& t : f.texts) {
    Text& g = texts_[t.rendererId];
    g.unused = 0;
    // Holds what shapes or colours the label's vertices. The model matrix is left out because it
    // is applied at draw time, so a moving label is not laid out again.
    const std::string key =
        t.text + '\x1f' + std::to_string(t.fontSize) + '\x1f' + std::to_string(t.characterSize) + '\x1f' +
        std::to_string(static_cast<int>(t.anchor)) + '\x1f' + std::to_string(t.color.x) +
        std::to_string(t.color.y) + std::to_string(t.color.z) + std::to_string(t.color.w) + '\x1f' +
        std::to_string(t.backing.x) + std::to_string(t.backing.y) + std::to_string(t.backing.z) +
        std::to_string(t.backing.w);
    if (!g.vao || g.key != key || g.generation != a.generation()) {
      std::vector<SpriteVertex> v;
      const float px = static_cast<float>(std::max(t.fontSize, 4));
      // Layout works in font pixels and this brings it to model units: a character size of 0.5 at
      // 50 pixels makes each pixel 0.01.
      const float scale = t.characterSize / px;
      std::vector<std::string> lines(1);
      size_t characters = 0;  // at most kMaxTextGlyphs drawn, whatever the label holds
      for (char c : t.text) {
        // UTF-8 continuation bytes are not counted, so a character of several bytes counts once
        // and the cut falls between characters, never inside one.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > kMaxTextGlyphs) break;
        if (c == '\n')
          lines.emplace_back();
        else
          lines.back().push_back(c);
      }
      float widest = 0.f;
      std::vector<float> widths;
      for (const auto& l : lines) widest = std::max(widest, widths.emplace_back(a.Measure(l, false, px)));
      const float lh = a.LineHeight(px), height = lh * static_cast<float>(lines.size());
      // The anchor counts through a 3 by 3 grid: 5 gives column 2 and row 1, right-aligned and
      // vertically centred. In row 0 the text hangs below the origin, in row 2 it stands above it.
      const int col = static_cast<int>(t.anchor) % 3, row = static_cast<int>(t.anchor) / 3;
      const float top = row == 0 ? 0.f : row == 1 ? height * 0.5f : height;
      // Laid out again when a glyph of it grew or cleared the atlas.
      std::vector<GlyphQuad> quads;
      for (int pass = 0; pass < 2; ++pass) {
        const int generation = a.generation();
        quads.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
          const float x = col == 0 ? 0.f : col == 1 ? -widths[i] * 0.5f : -widths[i];
          a.AddRun(lines[i], false, px, Vec2(x, top - static_cast<float>(i) * lh - a.Ascender(px)), quads);
        }
        if (a.generation() == generation) break;
      }
      for (const auto& q : quads)
        AddQuad(v, q.min * scale, q.max * scale, FlipV(q.uvMin), FlipV(q.uvMax), t.color);
      g.backing.clear();
      if (t.backing.w > 0.f) {
        // The box around the lines, padded by a third of a line.
        const float x0 = col == 0 ? 0.f : col == 1 ? -widest * 0.5f : -widest;
        const float pad = lh / 3.f;
        AddQuad(g.backing, Vec2(x0 - pad, top - height - pad * 0.5f) * scale,
                Vec2(x0 + widest + pad, top + pad * 0.5f) * scale, {0.5f, 0.5f}, {0.5f, 0.5f}, t.backing);
      }
      // Array and buffer are made once per label; later rebuilds only replace the contents.
      if (!g.vao) {
        g.vao = MakeVertexArray();
        g.vbo = MakeBuffer();
        glBindVertexArray(g.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo.get());
        SetupSpriteAttributes();
      }
      glBindVertexArray(g.vao.get());
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo.get());
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)), v.data(),
                   GL_STATIC_DRAW);
      g.count = static_cast<GLsizei>(v.size());
      g.key = key;
      // If a later label changes the atlas, this number no longer matches and the label is rebuilt
      // the next time it is drawn.
      g.generation = a.generation();
    }
    const Mat4 mvp = vp * t.model;
    // The backing goes first so that the glyphs blend over it. Draw binds its own program, vertex
    // array and perhaps texture, so the glyph state must be set after it.
    if (!g.backing.empty()) Draw(g.backing, mvp, textures_.white());
    Program& sprite = programs_.Use({ProgramKind::Sprite, sprite_feature::kGlyphs});
    glUniformMatrix4fv(sprite["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(a.texture()));
    glBindVertexArray(g.vao.get());
    glDrawArrays(GL_TRIANGLES, 0, g.count);
  }
}

void SpritePass::DrawFlares(const RenderFrame& f) {
  std::vector<SpriteVertex> v;
  const Vec2 size(static_cast<float>(f.width), static_cast<float>(f.height));
  const float unit = std::min(size.x, size.y);
  for (const FlareDraw& fl : f.flares) {
    const Vec2 c = fl.viewport * size, toCentre = size * 0.5f - c;
    // Opacity stops growing at a brightness of 2, while the radius below keeps growing with it.
    const Vec4 color(Vec3(fl.color), 0.8f * std::clamp(fl.brightness, 0.f, 2.f));
    const float r = unit * 0.2f * std::max(fl.brightness, 0.f);
    AddQuad(v, c - r, c + r, {0.f, 0.f}, {1.f, 1.f}, color);
    // Ghosts lie on the line from the flare through the screen's centre: a flare at x = 200 on a
    // width of 1000 puts them at 380, 590 and 740.
    for (float k : {0.6f, 1.3f, 1.8f}) {
      const Vec2 g = c + toCentre * k;
      const float gr = unit * 0.04f * k * std::max(fl.brightness, 0.f);
      AddQuad(v, g - gr, g + gr, {0.f, 0.f}, {1.f, 1.f}, Vec4(Vec3(color), color.w * 0.3f));
    }
  }
  // Flares add light to the picture. Normal alpha blending is set again afterwards, because no
  // other method here sets a blend function.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  Draw(v, glm::ortho(0.f, size.x, 0.f, size.y, -1.f, 1.f), flare_.get());
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SpritePass::DrawUi(const RenderFrame& f) {
  // Pixels with the origin at the bottom left, the same as glScissor counts, so clip boxes need no
  // conversion.
  const Mat4 ortho =
      glm::ortho(0.f, static_cast<float>(f.width), 0.f, static_cast<float>(f.height), -1.f, 1.f);
  std::vector<SpriteVertex> batch;
  GLuint batchTexture = textures_.white();
  // A batch shares one texture and one clip box (none: the whole screen).
  bool batchClipped = false;
  Vec2 clipMin(0.f), clipMax(0.f);
  const auto flush = [&] {
    if (batch.empty()) return;
    if (batchClipped) {
      glEnable(GL_SCISSOR_TEST);
      // Rounded outwards to keep partly covered pixels: 10.4 to 20.2 becomes 10 to 21. Sizes are
      // held at zero or more because glScissor rejects negative ones.
      const int x0 = static_cast<int>(std::floor(clipMin.x)), y0 = static_cast<int>(std::floor(clipMin.y));
      const int x1 = static_cast<int>(std::ceil(clipMax.x)), y1 = static_cast<int>(std::ceil(clipMax.y));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }
    Draw(batch, ortho, batchTexture);
    glDisable(GL_SCISSOR_TEST);
    batch.clear();
  };
  // Must run before an item's quads are added, since it draws the waiting ones with their own
  // state. Only neighbouring items are merged, which keeps the list's back-to-front order.
  const auto use = [&](GLuint tex, bool clipped, const Vec2& cmin, const Vec2& cmax) {
    if (tex != batchTexture || clipped != batchClipped || (clipped && (cmin != clipMin || cmax != clipMax)))
      flush();
    batchTexture = tex;
    batchClipped = clipped;
    clipMin = cmin;
    clipMax = cmax;
  };
  // Every text of the frame is laid out before any is drawn: a glyph added for a later text
  // may grow or clear the atlas and void the quads of the earlier ones, which are then laid
  // out again, so that every text on the screen is drawn from the atlas as it is uploaded.
  std::vector<std::vector<GlyphQuad>> textQuads(f.ui->items.size());
  for (int pass = 0; pass < 2; ++pass) {
    const int generation = Atlas().generation();
    for (size_t i = 0; i < f.ui->items.size(); ++i) {
      const UiDrawItem& item = f.ui->items[i];
      if (item.kind != UiDrawItem::Kind::Text) continue;
      const UiText& t = item.text;
      TextBlock block;
      for (const auto& r : t.runs) block.runs.emplace_back(r.text, r.bold);
      block.fontSize = t.fontSize;
      block.min = t.min;
      block.max = t.max;
      block.align = static_cast<int>(t.align);
      block.valign = static_cast<int>(t.verticalAlign);
      block.wrap = t.wrap;
      textQuads[i] = LayoutTextBlock(Atlas(), block);
    }
    // An unchanged generation means all the quads match the atlas; otherwise one more pass
    // replaces them.
    if (Atlas().generation() == generation) break;
  }
  for (size_t i = 0; i < f.ui->items.size(); ++i) {
    const UiDrawItem& item = f.ui->items[i];
    if (item.kind == UiDrawItem::Kind::Rect) {
      const UiRect& r = item.rect;
      use(r.texture ? textures_.Get(r.texture) : textures_.white(), r.clipped, r.clipMin, r.clipMax);
      if (r.rotation != 0.f)
        AddTurnedQuad(batch, r.min, r.max, r.uvMin, r.uvMax, r.color, r.rotation, r.pivot);
      else
        AddQuad(batch, r.min, r.max, r.uvMin, r.uvMax, r.color);
    } else {
      const UiText& t = item.text;
      use(textures_.Get(Atlas().texture()), t.clipped, t.clipMin, t.clipMax);
      for (const auto& q : textQuads[i])
        AddQuad(batch, q.min, q.max, FlipV(q.uvMin), FlipV(q.uvMax), t.color);
    }
  }
  // The last batch has no following item to push it out.
  flush();
}

void SpritePass::Sweep() {
  // DrawTexts resets the count, so a label goes on the third sweep after it was last drawn. Taking
  // the iterator from erase keeps the walk valid.
  for (auto it = texts_.begin(); it != texts_.end();)
    if (++it->second.unused > 2)
      it = texts_.erase(it);
    else
      ++it;
}

}  // namespace platform::gles
