#pragma once
// Everything drawn as coloured, textured triangles without lighting: lines in the world, texts in
// the world (their vertices kept while the text holds), the lens flare and the 2-D interface,
// batched by texture and clip box.
#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gles/gl_names.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/render_frame.h"

namespace platform::gles {

class ProgramCache;
class TextureCache;

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

class SpritePass {
 public:
  SpritePass(ProgramCache& programs, TextureCache& textures);
  void DrawLines(const RenderFrame& f);
  void DrawTexts(const RenderFrame& f);
  void DrawFlares(const RenderFrame& f);
  void DrawUi(const RenderFrame& f);
  // Drops the vertices of texts not drawn for a while.
  void Sweep();

 private:
  struct Text {
    std::string key;
    int generation = -1;
    GlVertexArray vao;
    GlBuffer vbo;
    GLsizei count = 0;
    int unused = 0;
    std::vector<SpriteVertex> backing;  // the box behind it, if any
  };
  uint32_t FeaturesOf(GLuint texture);
  void Draw(const std::vector<SpriteVertex>& v, const Mat4& mvp, GLuint texture);
  GlyphAtlas& Atlas();

  ProgramCache& programs_;
  TextureCache& textures_;
  GlTexture flare_;
  GlVertexArray streamVao_;
  GlBuffer streamVbo_;
  std::map<uint64_t, Text> texts_;
  std::unique_ptr<GlyphAtlas> atlas_;
};

}  // namespace platform::gles
