#include "platform/render/gles/gles_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/content/content_limits.h"
#include "platform/log/log.h"
#include "platform/render/gles/closed_surface.h"
#include "platform/render/gles/gl_context.h"
#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/program_variants.h"
#include "platform/render/gles/shaders.h"
#include "platform/render/gles/shadow_grid_pass.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/render_error.h"
#include "platform/render/shadow_reach.h"
#include "platform/render/ui_draw_list.h"

namespace platform::gles {

namespace {

// A program with its uniform locations looked up once per name (names are literals). `stamp`
// names the pass whose shared uniforms it holds.
struct Program {
  GLuint id = 0;
  int stamp = -1;
  std::unordered_map<const char*, GLint> locations;
  GLint operator[](const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    return locations[uniform] = glGetUniformLocation(id, uniform);
  }
};

constexpr int kVertexFloats = 18;  // position 3, normal 3, uv 2, colour 4, uv2 2, tangent 4

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

struct GpuMesh {
  std::weak_ptr<Mesh> mesh;
  uint64_t version = 0;
  std::vector<float> weights;  // blended meshes only
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<std::pair<size_t, GLsizei>> submeshes;  // byte offset, index count
  std::vector<int> windings;                          // ClosedWinding of each submesh
  Bounds bounds;                                      // of the uploaded positions
  int unused = 0;
};

struct GpuTexture {
  std::weak_ptr<Texture> texture;
  uint64_t version = 0;
  GLuint id = 0;
  int unused = 0;
};

struct GpuText {
  std::string key;
  int generation = -1;
  GLuint vao = 0, vbo = 0;
  GLsizei count = 0;
  int unused = 0;
  std::vector<SpriteVertex> backing;  // the box behind it, if any
};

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

void AddQuad(std::vector<SpriteVertex>& v, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Vec4& color,
             float z = 0.f) {
  const SpriteVertex a{{min.x, min.y, z}, {uvMin.x, uvMin.y}, color},
      b{{max.x, min.y, z}, {uvMax.x, uvMin.y}, color}, c{{max.x, max.y, z}, {uvMax.x, uvMax.y}, color},
      d{{min.x, max.y, z}, {uvMin.x, uvMax.y}, color};
  v.insert(v.end(), {a, b, c, a, c, d});
}

// What a kept picture was drawn from, compared whole to know whether it still holds. The words
// keep their storage between frames.
struct Signature {
  std::vector<uint32_t> words;
  void Clear() { words.clear(); }
  void Add(uint32_t v) { words.push_back(v); }
  void Add(uint64_t v) {
    words.push_back(static_cast<uint32_t>(v));
    words.push_back(static_cast<uint32_t>(v >> 32));
  }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Add(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    words.push_back(u);
  }
  void Add(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) Add(v[i]);
  }
  void Add(const Mat4& m) { Add(glm::value_ptr(m), 16); }
  void Add(const Vec3& v) { Add(glm::value_ptr(v), 3); }
  void Add(const Vec4& v) { Add(glm::value_ptr(v), 4); }
  void Add(const std::shared_ptr<Texture>& t) {
    Add(static_cast<const void*>(t.get()));
    Add(t ? t->version : 0u);
  }
  void Add(const MeshDraw& d) {
    Add(static_cast<const void*>(d.mesh.get()));
    Add(d.mesh->version);
    Add(static_cast<uint64_t>(d.submesh));
    Add(d.model);
    Add(static_cast<uint32_t>(d.blendWeights.size()));
    Add(d.blendWeights.data(), d.blendWeights.size());
  }
};

// Swaps `fresh` into `kept` and says whether they differed.
bool Changed(Signature& kept, Signature& fresh) {
  if (kept.words == fresh.words) return false;
  std::swap(kept.words, fresh.words);
  return true;
}

// The same quad turned counter-clockwise by `degrees` about `pivot`.
void AddTurnedQuad(std::vector<SpriteVertex>& v, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                   const Vec4& color, float degrees, Vec2 pivot) {
  const size_t first = v.size();
  AddQuad(v, min, max, uvMin, uvMax, color);
  const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
  for (size_t i = first; i < v.size(); ++i) {
    const Vec2 p = Vec2(v[i].position.x, v[i].position.y) - pivot;
    v[i].position.x = pivot.x + p.x * c - p.y * s;
    v[i].position.y = pivot.y + p.x * s + p.y * c;
  }
}

}  // namespace

struct GlesBackend::Impl {
  GlContext egl;
  std::unordered_map<uint64_t, Program> programs;
  GLuint currentProgram = 0;
  GLuint white = 0, flareTex = 0;
  GLuint msaaFbo = 0, colorRb = 0, depthRb = 0, resolveFbo = 0, resolveRb = 0;
  // The camera image of the simulated yard as last drawn (resolved), kept while its signature holds.
  GLuint yardFbo = 0, yardTex = 0;
  bool yardValid = false, shadowValid = false;
  Signature yardKept, shadowKept, fresh;
  int yardDraws = 0, shadowDraws = 0;
  int width = 0, height = 0, samples = 0, requestedSamples = -1, maxSamples = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  GLuint streamVao = 0, streamVbo = 0, emptyVao = 0;
  std::map<const Mesh*, GpuMesh> meshes;
  std::map<uint64_t, GpuMesh> blended;
  std::map<const Texture*, GpuTexture> textures;
  std::map<uint64_t, GpuText> texts;
  std::unique_ptr<GlyphAtlas> atlas;
  int meshUploads = 0, textureUploads = 0;
  bool profiling = false;
  double shadowSeconds = 0.0;
  int frame = 0;
  std::unique_ptr<ShadowGridPass> gridPass;

  ShadowGridShade ShadeOfGrid(const RenderFrame& f, const ShadowGrid& grid) {
    egl.MakeCurrent();
    if (f.shadow.enabled) DrawShadowMap(f);
    if (!gridPass) gridPass = std::make_unique<ShadowGridPass>();
    auto shade = gridPass->Run(f.shadow.enabled ? shadowTex : 0u, f.shadow, grid);
    currentProgram = 0;  // the pass left none bound
    return shade;
  }

  // The variant of the key, built on first use, made current.
  Program& Use(const ProgramKey& key) {
    auto [it, added] = programs.try_emplace(key.packed());
    Program& p = it->second;
    if (added) {
      const char* vs = shaders::kMeshVertex;
      const char* fs = shaders::kMeshFragment;
      switch (key.kind) {
        case ProgramKind::Mesh:
          break;
        case ProgramKind::Depth:
          vs = shaders::kDepthVertex;
          fs = shaders::kDepthFragment;
          break;
        case ProgramKind::Screen:
          vs = shaders::kScreenVertex;
          fs = shaders::kScreenFragment;
          break;
        case ProgramKind::Sprite:
          vs = shaders::kSpriteVertex;
          fs = shaders::kSpriteFragment;
          break;
      }
      const std::string preamble = VariantPreamble(key);
      try {
        p.id = LinkProgram(VariantName(key), preamble + vs, preamble + fs);
      } catch (...) {
        programs.erase(it);
        throw;
      }
      // Texture units are fixed per sampler: main texture 0, occlusion 1, shadow map 2.
      glUseProgram(p.id);
      currentProgram = p.id;
      for (const auto& [sampler, unit] : {std::pair{"uMainTex", 0},
                                          {"uOcclusionTex", 1},
                                          {"uShadowMap", 2},
                                          {"uMetalRoughTex", 3},
                                          {"uNormalTex", 4},
                                          {"uEmissionTex", 5},
                                          {"uImage", 0},
                                          {"uTex", 0}})
        if (const GLint at = p[sampler]; at >= 0) glUniform1i(at, unit);
    }
    if (currentProgram != p.id) {
      glUseProgram(p.id);
      currentProgram = p.id;
    }
    return p;
  }

  Impl() {
    egl.MakeCurrent();
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3)
      throw RenderError("the driver offers no OpenGL ES 3 (version " + std::to_string(major) + ")");
    // The commonest variants now, so that a driver that cannot build them fails at the start.
    Use({ProgramKind::Depth, 0});
    Use({ProgramKind::Mesh, mesh_feature::kLit | (1u << mesh_feature::kLightShift)});
    Use({ProgramKind::Sprite, 0});
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);

    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const int fs = 64;
    std::vector<uint8_t> glow(fs * fs * 4, 255);
    for (int y = 0; y < fs; ++y)
      for (int x = 0; x < fs; ++x) {
        const float d = std::min(1.f, glm::length(Vec2(x + 0.5f, y + 0.5f) / (fs * 0.5f) - Vec2(1.f)));
        glow[static_cast<size_t>(y * fs + x) * 4 + 3] =
            static_cast<uint8_t>(std::lround((1.f - d) * (1.f - d) * 255.f));
      }
    glGenTextures(1, &flareTex);
    glBindTexture(GL_TEXTURE_2D, flareTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fs, fs, 0, GL_RGBA, GL_UNSIGNED_BYTE, glow.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    SetupSpriteAttributes();
    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);
    EnsureShadowMap(16);
  }

  ~Impl() {
    try {
      egl.MakeCurrent();
    } catch (const RenderError& e) {
      LogLine(std::string("Render backend shut down without its context: ") + e.what());
      return;
    }
    for (auto& [k, m] : meshes) Free(m);
    for (auto& [k, m] : blended) Free(m);
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : texts) Free(t);
    for (auto& [k, p] : programs) glDeleteProgram(p.id);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &flareTex);
    glDeleteTextures(1, &shadowTex);
    glDeleteFramebuffers(1, &shadowFbo);
    FreeTargets();
    glDeleteBuffers(1, &streamVbo);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteVertexArrays(1, &emptyVao);
  }

  static void Free(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
  }
  static void Free(GpuText& t) {
    glDeleteVertexArrays(1, &t.vao);
    glDeleteBuffers(1, &t.vbo);
  }
  void FreeTargets() {
    glDeleteFramebuffers(1, &msaaFbo);
    glDeleteFramebuffers(1, &resolveFbo);
    glDeleteRenderbuffers(1, &colorRb);
    glDeleteRenderbuffers(1, &depthRb);
    glDeleteRenderbuffers(1, &resolveRb);
    glDeleteFramebuffers(1, &yardFbo);
    glDeleteTextures(1, &yardTex);
    msaaFbo = resolveFbo = colorRb = depthRb = resolveRb = yardFbo = yardTex = 0;
    yardValid = false;
  }

  void EnsureTargets(int w, int h, int wantSamples) {
    if (w == width && h == height && wantSamples == requestedSamples && msaaFbo) return;
    FreeTargets();
    width = w;
    height = h;
    requestedSamples = wantSamples;
    samples = std::clamp(wantSamples, 0, maxSamples);
    if (samples == 1) samples = 0;
    glGenRenderbuffers(1, &colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw RenderError("the offscreen framebuffer of " + std::to_string(w) + "x" + std::to_string(h) +
                        " with " + std::to_string(samples) + " samples is incomplete");
    glGenRenderbuffers(1, &resolveRb);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw RenderError("the resolve framebuffer is incomplete");
    glGenTextures(1, &yardTex);
    glBindTexture(GL_TEXTURE_2D, yardTex);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &yardFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, yardFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, yardTex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw RenderError("the camera image framebuffer is incomplete");
  }

  void EnsureShadowMap(int size) {
    GLint maxTex = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    size = std::clamp(size, 16, static_cast<int>(maxTex));
    if (size == shadowSize) return;
    if (!shadowTex) glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw RenderError("the shadow map framebuffer of " + std::to_string(size) + " texels is incomplete");
    shadowSize = size;
    shadowValid = false;
  }

  GLuint TextureId(const std::shared_ptr<Texture>& t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
      return white;
    GpuTexture& g = textures[t.get()];
    g.unused = 0;
    if (g.id && g.texture.lock() == t && g.version == t->version) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.texture = t;
    g.version = t->version;
    ++textureUploads;
    // Pictures are stored top row first; GL's first row is v = 0, the bottom.
    std::vector<uint8_t> flipped(t->rgba.size());
    const size_t row = static_cast<size_t>(t->width) * 4;
    for (int y = 0; y < t->height; ++y)
      std::copy_n(t->rgba.begin() + static_cast<long>(static_cast<size_t>(y) * row), row,
                  flipped.begin() + static_cast<long>(static_cast<size_t>(t->height - 1 - y) * row));
    glBindTexture(GL_TEXTURE_2D, g.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    if (t->smooth) {
      if (t->mipLevels > 0) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t->mipLevels - 1);
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    const auto wrap = [](TextureWrap w) -> GLint {
      return w == TextureWrap::Clamp    ? GL_CLAMP_TO_EDGE
             : w == TextureWrap::Mirror ? GL_MIRRORED_REPEAT
                                        : GL_REPEAT;
    };
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(t->wrapU));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(t->wrapV));
    return g.id;
  }

  void Upload(GpuMesh& g, const Mesh& m, const std::vector<Vec3>& positions,
              const std::vector<Vec3>& normals) {
    ++meshUploads;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    g.bounds = positions.empty() ? Bounds{} : Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    std::vector<float> v;
    v.reserve(positions.size() * kVertexFloats);
    for (size_t i = 0; i < positions.size(); ++i) {
      const Vec3 n = i < normals.size() ? normals[i] : math::kUp;
      const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0.f);
      const Vec4 c = i < m.colors.size() ? m.colors[i] : Vec4(1.f);
      const Vec2 uv2 = i < m.uvs2.size() ? m.uvs2[i] : Vec2(0.f);
      const Vec4 t = i < m.tangents.size() ? m.tangents[i] : Vec4(1.f, 0.f, 0.f, 1.f);
      v.insert(v.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y,
                         c.z, c.w, uv2.x, uv2.y, t.x, t.y, t.z, t.w});
    }
    std::vector<uint32_t> indices;
    g.submeshes.clear();
    g.windings.clear();
    const auto count = static_cast<uint32_t>(positions.size());
    for (const auto& sub : m.submeshes) {
      const size_t start = indices.size();
      for (size_t i = 0; i + 2 < sub.size(); i += 3)
        if (sub[i] < count && sub[i + 1] < count && sub[i + 2] < count)
          indices.insert(indices.end(), {sub[i], sub[i + 1], sub[i + 2]});
      g.submeshes.emplace_back(start * sizeof(uint32_t), static_cast<GLsizei>(indices.size() - start));
      g.windings.push_back(ClosedWinding(positions, std::span(indices).subspan(start)));
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kVertexFloats * sizeof(float);
    const std::pair<GLint, int> layout[] = {{3, 0}, {3, 3}, {2, 6}, {4, 8}, {2, 12}, {4, 14}};
    for (GLuint a = 0; a < 6; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, layout[a].first, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(static_cast<size_t>(layout[a].second) * sizeof(float)));
    }
    glBindVertexArray(0);
  }

  static std::vector<Vec3> NormalsOf(const Mesh& m) {
    if (m.normals.size() == m.positions.size()) return m.normals;
    Mesh copy = m;
    copy.RecalculateNormals();
    return copy.normals;
  }

  // The uploaded vertices of a draw: the mesh's own, or its blend shapes applied on the CPU.
  GpuMesh& MeshFor(const MeshDraw& d) {
    const Mesh& m = *d.mesh;
    if (d.blendWeights.empty()) {
      GpuMesh& g = meshes[&m];
      g.unused = 0;
      if (!g.vao || g.mesh.lock() != d.mesh || g.version != m.version) {
        g.mesh = d.mesh;
        g.version = m.version;
        Upload(g, m, m.positions, NormalsOf(m));
      }
      return g;
    }
    GpuMesh& g = blended[d.rendererId];
    g.unused = 0;
    if (g.vao && g.mesh.lock() == d.mesh && g.version == m.version && g.weights == d.blendWeights) return g;
    g.mesh = d.mesh;
    g.version = m.version;
    g.weights = d.blendWeights;
    std::vector<Vec3> p = m.positions, n = NormalsOf(m);
    bool normalsMoved = false;
    for (size_t s = 0; s < m.blendShapes.size() && s < d.blendWeights.size(); ++s) {
      const float w = d.blendWeights[s] / 100.f;
      if (w == 0.f) continue;
      const BlendShape& b = m.blendShapes[s];
      for (size_t i = 0; i < p.size() && i < b.deltaPositions.size(); ++i) p[i] += b.deltaPositions[i] * w;
      for (size_t i = 0; i < n.size() && i < b.deltaNormals.size(); ++i) n[i] += b.deltaNormals[i] * w;
      normalsMoved = normalsMoved || !b.deltaNormals.empty();
    }
    if (normalsMoved)
      for (auto& v : n) v = glm::length(v) > 1e-12f ? glm::normalize(v) : math::kUp;
    Upload(g, m, p, n);
    return g;
  }

  // The map depends only on the light's projection and the casters: while they hold, it holds.
  void DrawShadowMap(const RenderFrame& f) {
    EnsureShadowMap(f.shadow.mapSize);
    fresh.Clear();
    fresh.Add(static_cast<uint32_t>(shadowSize));
    fresh.Add(f.shadow.lightViewProjection);
    for (const auto* list : {&f.opaque, &f.transparent})
      for (const MeshDraw& d : *list)
        if (d.castShadows) fresh.Add(d);
    if (!Changed(shadowKept, fresh) && shadowValid) return;
    shadowValid = true;
    ++shadowDraws;
    const auto start = std::chrono::steady_clock::now();
    if (profiling) glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.f, 2.f);
    Program& depth = Use({ProgramKind::Depth, 0});
    for (const auto* list : {&f.opaque, &f.transparent})
      for (const MeshDraw& d : *list) {
        if (!d.castShadows) continue;
        GpuMesh& g = MeshFor(d);
        if (d.submesh >= g.submeshes.size() || g.submeshes[d.submesh].second == 0) continue;
        const Mat4 mvp = f.shadow.lightViewProjection * d.model;
        glUniformMatrix4fv(depth["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.submeshes[d.submesh].second, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(g.submeshes[d.submesh].first));
      }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (profiling) glFinish();
    shadowSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  struct Lighting {
    const std::vector<LightDraw>* lights;
    Vec3 ambient;
    bool shadows;
    Vec3 ground;  // the light thrown back up by the ground
  };
  // What every mesh program of a pass shares; a program takes it on its first draw in the pass.
  struct Pass {
    const RenderFrame* frame = nullptr;
    Lighting lighting{nullptr, Vec3(0.f), false, Vec3(0.f)};
    int lightCount = 0;
    int stamp = 0;
  } pass;

  void BeginMeshes(const RenderFrame& f, const Lighting& l) {
    pass.frame = &f;
    pass.lighting = l;
    pass.lighting.shadows = l.shadows && f.shadow.enabled && f.shadow.light >= 0;
    pass.lightCount = std::min(static_cast<int>(l.lights->size()), RenderFrame::kMaxLights);

    ++pass.stamp;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
  }

  Program& MeshProgram(uint32_t features) {
    Program& p = Use({ProgramKind::Mesh, features});
    if (p.stamp == pass.stamp) return p;
    p.stamp = pass.stamp;
    const RenderFrame& f = *pass.frame;
    const Mat4 vp = f.projection * f.view;
    glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, glm::value_ptr(vp));
    if (features & mesh_feature::kLit) {
      glUniform3fv(p["uCameraPosition"], 1, glm::value_ptr(f.cameraPosition));
      glUniform3fv(p["uAmbient"], 1, glm::value_ptr(pass.lighting.ambient));
      glUniform3fv(p["uGroundLight"], 1, glm::value_ptr(pass.lighting.ground));
      const int n = pass.lightCount;
      Vec3 dirs[RenderFrame::kMaxLights], colors[RenderFrame::kMaxLights];
      for (int i = 0; i < n; ++i) {
        dirs[i] = (*pass.lighting.lights)[static_cast<size_t>(i)].direction;
        colors[i] = (*pass.lighting.lights)[static_cast<size_t>(i)].color;
      }
      if (n > 0) {
        glUniform3fv(p["uLightDirection"], n, glm::value_ptr(dirs[0]));
        glUniform3fv(p["uLightColor"], n, glm::value_ptr(colors[0]));
      }
    }
    if (features & mesh_feature::kShadow) {
      glUniformMatrix4fv(p["uLightViewProjection"], 1, GL_FALSE,
                         glm::value_ptr(f.shadow.lightViewProjection));
      glUniform1f(p["uShadowStrength"], f.shadow.strength);
      glUniform1f(p["uShadowTexel"], 1.f / static_cast<float>(shadowSize));
      glUniform1f(p["uShadowBias"], f.shadow.bias);
      glUniform1f(p["uNormalBias"], f.shadow.normalBias);
    }
    return p;
  }

  // The variant a content mesh needs: unlit; lit by the lights of its mask; with the shadow when
  // it receives it and the shadowed light is one of them; its textures only when it has them.
  uint32_t ContentFeatures(const MeshDraw& d, const Material& m) const {
    using namespace mesh_feature;
    uint32_t features = m.mainTexture() ? kMainTexture : 0u;
    if (m.alphaMode == AlphaMode::Mask) features |= kAlphaMask;
    if (m.HasProperty("_EmissionColor") && Vec3(m.GetColor("_EmissionColor")) != Vec3(0.f)) {
      features |= kEmission;
      if (m.GetTexture("_EmissionMap")) features |= kEmissionMap;
    }
    if (m.shader == "Unlit") return features;
    if (m.GetTexture("_MetallicRoughnessMap")) features |= kMetalRoughMap;
    if (m.GetTexture("_BumpMap") && d.mesh->tangents.size() == d.mesh->positions.size())
      features |= kNormalMap;
    const uint32_t lights = d.lightMask & ((1u << pass.lightCount) - 1u) & 0xFu;
    features |= kLit | (lights << kLightShift);
    if (m.GetTexture("_OcclusionMap")) features |= kOcclusionMap;
    if (m.GetFloat("_Transmission", 0.f) > 0.f) features |= kTransmission;
    // A rough dielectric (render, lawn, cloth) shows no highlight: its variant skips the
    // specular terms, most of a lit pixel's cost on a software rasteriser.
    if (m.GetFloat("_Metallic", 0.f) <= 0.f && m.GetFloat("_Glossiness", 0.5f) <= 0.f &&
        !(features & kMetalRoughMap))
      features |= kMatte;
    const int shadowLight = pass.frame->shadow.light;
    if (pass.lighting.shadows && d.receiveShadows && ((lights >> shadowLight) & 1u))
      features |= kShadow | (static_cast<uint32_t>(shadowLight) << kShadowLightShift);
    return features;
  }

  // Binds a material's texture slot to a unit and sets its coordinates' transform and set.
  void BindSlot(Program& p, const Material& m, const char* slot, int unit, const char* uv, const char* set) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, TextureId(m.GetTexture(slot)));
    const TextureMapping t = m.GetMapping(slot);
    const glm::mat3 matrix(Vec3(t.m0, 0.f), Vec3(t.m1, 0.f), Vec3(t.m2, 1.f));
    glUniformMatrix3fv(p[uv], 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1f(p[set], t.uvSet == 1 ? 1.f : 0.f);
  }

  // 0: both sides drawn; else the window winding of the faces turned to the camera.
  GLenum culling = 0;
  void SetCulling(GLenum frontFace) {
    if (frontFace == culling) return;
    if (!frontFace)
      glDisable(GL_CULL_FACE);
    else {
      if (!culling) glEnable(GL_CULL_FACE);
      glFrontFace(frontFace);
    }
    culling = frontFace;
  }
  // An opaque closed surface hides its own back faces: they are culled. The view, projection
  // and model together may mirror, which turns the winding the camera sees.
  GLenum FrontFaceOf(const MeshDraw& d, const GpuMesh& g, uint32_t features) const {
    if ((features & mesh_feature::kCatcher) || d.material->alphaMode != AlphaMode::Opaque) return 0;
    const int winding = g.windings[d.submesh];
    if (!winding) return 0;
    const RenderFrame& f = *pass.frame;
    const float det = glm::determinant(f.projection * f.view * d.model);
    if (!(det != 0.f)) return 0;
    return (det > 0.f) == (winding > 0) ? GL_CW : GL_CCW;
  }

  void DrawMesh(const MeshDraw& d, uint32_t features, float catcherStrength = 0.f) {
    GpuMesh& g = MeshFor(d);
    if (d.submesh >= g.submeshes.size() || g.submeshes[d.submesh].second == 0) return;
    const Material& m = *d.material;
    SetCulling(FrontFaceOf(d, g, features));
    Program& p = MeshProgram(features);
    glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(d.model));
    if (features & (mesh_feature::kLit | mesh_feature::kShadow)) {
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
      glUniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    if (features & mesh_feature::kCatcher) {
      glUniform1f(p["uShadowStrength"], catcherStrength);
      const RenderFrame& f = *pass.frame;
      const LightDraw& sun = (*pass.lighting.lights)[static_cast<size_t>(f.shadow.light)];
      glUniform3fv(p["uCameraPosition"], 1, glm::value_ptr(f.cameraPosition));
      glUniform3fv(p["uShadeSun"], 1, glm::value_ptr(sun.color));
      glUniform3fv(p["uShadeDirection"], 1, glm::value_ptr(sun.direction));
      glUniform3fv(p["uShadeSky"], 1, glm::value_ptr(pass.lighting.ambient));
    } else {
      using namespace mesh_feature;
      const Vec4 color = m.color();
      glUniform4fv(p["uColor"], 1, glm::value_ptr(color));
      if (features & (kMainTexture | kOcclusionMap | kMetalRoughMap | kNormalMap | kEmissionMap)) {
        const Vec4 tiling(m.mainTextureScale, m.mainTextureOffset);
        glUniform4fv(p["uTiling"], 1, glm::value_ptr(tiling));
      }
      if (features & kLit) {
        glUniform1f(p["uMetallic"], std::clamp(m.GetFloat("_Metallic", 0.f), 0.f, 1.f));
        glUniform1f(p["uRoughness"], std::clamp(1.f - m.GetFloat("_Glossiness", 0.5f), 0.f, 1.f));
      }
      if (features & kTransmission)
        glUniform1f(p["uTransmission"], std::clamp(m.GetFloat("_Transmission", 0.f), 0.f, 1.f));
      if (features & kOcclusionMap) {
        BindSlot(p, m, "_OcclusionMap", 1, "uOcclusionUv", "uOcclusionSet");
        glUniform1f(p["uOcclusionStrength"], m.GetFloat("_OcclusionStrength", 1.f));
      }
      if (features & kMetalRoughMap)
        BindSlot(p, m, "_MetallicRoughnessMap", 3, "uMetalRoughUv", "uMetalRoughSet");
      if (features & kNormalMap) {
        BindSlot(p, m, "_BumpMap", 4, "uNormalUv", "uNormalSet");
        glUniform1f(p["uNormalScale"], m.GetFloat("_BumpScale", 1.f));
      }
      if (features & kEmission) {
        const Vec3 e(m.GetColor("_EmissionColor"));
        glUniform3fv(p["uEmission"], 1, glm::value_ptr(e));
      }
      if (features & kEmissionMap) BindSlot(p, m, "_EmissionMap", 5, "uEmissionUv", "uEmissionSet");
      if (features & kAlphaMask) glUniform1f(p["uCutoff"], m.GetFloat("_Cutoff", 0.5f));
      if (features & kMainTexture) BindSlot(p, m, "_MainTex", 0, "uMainUv", "uMainSet");
      glActiveTexture(GL_TEXTURE0);
    }
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.submeshes[d.submesh].second, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(g.submeshes[d.submesh].first));
  }

  // The yard's sky and geometry from the camera's pose. Drawn into the framebuffer, resolved into
  // the kept picture and always shown from it, so a frame looks the same whether the picture was
  // drawn now or kept: it is drawn again only when the camera or the yard changed.
  void DrawYard(const RenderFrame& f, const BackgroundDraw& b) {
    fresh.Clear();
    fresh.Add(static_cast<uint32_t>(f.width));
    fresh.Add(static_cast<uint32_t>(f.height));
    fresh.Add(static_cast<uint32_t>(samples));
    fresh.Add(f.view);
    fresh.Add(f.projection);
    fresh.Add(f.clearColor);
    fresh.Add(static_cast<uint32_t>(b.drawSky));
    fresh.Add(b.skyZenith);
    fresh.Add(b.skyHorizon);
    fresh.Add(b.light.direction);
    fresh.Add(b.light.color);
    fresh.Add(b.ambient);
    fresh.Add(static_cast<uint32_t>(b.drawSun));
    for (const MeshDraw& d : b.geometry) {
      fresh.Add(d);
      const Material& m = *d.material;
      fresh.Add(static_cast<const void*>(&m));
      fresh.Add(m.color());
      fresh.Add(m.mainTexture());
      fresh.Add(m.GetTexture("_OcclusionMap"));
      fresh.Add(m.GetFloat("_OcclusionStrength", 1.f));
      fresh.Add(m.mainTextureScale.x);
      fresh.Add(m.mainTextureScale.y);
      fresh.Add(m.mainTextureOffset.x);
      fresh.Add(m.mainTextureOffset.y);
      fresh.Add(static_cast<uint32_t>(m.shader == "Unlit"));
    }
    if (Changed(yardKept, fresh) || !yardValid) {
      ++yardDraws;
      if (b.drawSky)
        DrawScreen(glm::inverse(f.projection * f.view), Vec3(b.skyZenith), Vec3(b.skyHorizon),
                   Vec3(b.skyHorizon) * 0.8f, b.light.direction, b.drawSun ? b.light.color : Vec3(0.f));
      if (!b.geometry.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        const std::vector<LightDraw> light{b.light};
        BeginMeshes(f, {&light, b.ambient, false, GroundLight(b.ambient, b.light)});
        for (const MeshDraw& d : b.geometry) DrawMesh(d, ContentFeatures(d, *d.material));
        SetCulling(0);
      }
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, yardFbo);
      glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
      yardValid = true;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    Use({ProgramKind::Screen, screen_feature::kCopy});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, yardTex);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  // A catcher only where the shadow map's box meets it: elsewhere it would multiply by one.
  void DrawCatcher(const RenderFrame& f, const MeshDraw& d, float strength) {
    const GpuMesh& g = MeshFor(d);
    const PixelBox reach =
        ShadowReachOnScreen(f.projection * f.view, f.shadow.lightViewProjection, f.shadow.normalBias,
                            TransformBounds(g.bounds, d.model), f.width, f.height);
    if (reach.empty()) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(reach.x, reach.y, reach.width, reach.height);
    DrawMesh(d, mesh_feature::kCatcher | mesh_feature::kShadow, strength);
    glDisable(GL_SCISSOR_TEST);
  }

  void DrawCameraImage(GLuint image) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    Use({ProgramKind::Screen, screen_feature::kCameraImage});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  void DrawScreen(const Mat4& inverseViewProjection, const Vec3& zenith, const Vec3& horizon,
                  const Vec3& ground, const Vec3& sunDir, const Vec3& sunColor) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    Program& sky = Use({ProgramKind::Screen, screen_feature::kSky});
    glUniformMatrix4fv(sky["uInverseViewProjection"], 1, GL_FALSE, glm::value_ptr(inverseViewProjection));
    glUniform3fv(sky["uZenith"], 1, glm::value_ptr(zenith));
    glUniform3fv(sky["uHorizon"], 1, glm::value_ptr(horizon));
    glUniform3fv(sky["uGround"], 1, glm::value_ptr(ground));
    glUniform3fv(sky["uSunDirection"], 1, glm::value_ptr(sunDir));
    glUniform3fv(sky["uSunColor"], 1, glm::value_ptr(sunColor));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  void DrawSky(const RenderFrame& f, const Material& m) {
    // A procedural sky: a thicker atmosphere scatters more, whitening the horizon and dimming
    // the zenith's blue; the sun low on the horizon reddens and darkens it all.
    const float thickness = std::clamp(m.GetFloat("_AtmosphereThickness", 1.f), 0.f, 5.f);
    const float exposure = m.GetFloat("_Exposure", 1.3f);
    const Vec3 tint = m.HasProperty("_SkyTint") ? Vec3(m.GetColor("_SkyTint")) : Vec3(0.5f);
    const Vec3 groundColor =
        m.HasProperty("_GroundColor") ? Vec3(m.GetColor("_GroundColor")) : Vec3(0.37f, 0.35f, 0.34f);
    const float sunHeight = -f.sunDirection.y;
    const float day = std::clamp(sunHeight * 3.f + 0.25f, 0.05f, 1.f);
    const Vec3 blue = Vec3(0.18f, 0.38f, 0.85f) * (tint * 2.f);
    const Vec3 zenith =
        glm::mix(blue, Vec3(0.6f, 0.65f, 0.75f), std::min(thickness * 0.15f, 0.8f)) * exposure * 0.6f * day;
    Vec3 horizon = glm::mix(blue, Vec3(0.95f, 0.93f, 0.90f), std::min(0.4f + thickness * 0.3f, 1.f)) *
                   exposure * 0.65f * day;
    if (sunHeight < 0.3f)
      horizon = glm::mix(horizon, Vec3(0.95f, 0.55f, 0.3f) * day * exposure * 0.7f,
                         std::clamp(1.f - sunHeight / 0.3f, 0.f, 0.7f));
    const Vec3 sunColor = f.lights.empty() ? Vec3(1.f) : f.lights[0].color;
    DrawScreen(glm::inverse(f.projection * f.view), zenith, horizon, groundColor * exposure * 0.5f * day,
               f.sunDirection, sunColor);
  }

  // The sprite variant of a texture: none for white, the glyph variant for the atlas.
  uint32_t SpriteFeatures(GLuint texture) {
    if (texture == white) return 0u;
    if (atlas && texture == TextureId(atlas->texture())) return sprite_feature::kGlyphs;
    return sprite_feature::kTexture;
  }

  void DrawSprites(const std::vector<SpriteVertex>& v, const Mat4& mvp, GLuint texture) {
    if (v.empty()) return;
    const uint32_t features = SpriteFeatures(texture);
    Program& sprite = Use({ProgramKind::Sprite, features});
    glUniformMatrix4fv(sprite["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
    if (features) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  }

  GlyphAtlas& Atlas() {
    if (!atlas) atlas = std::make_unique<GlyphAtlas>();
    return *atlas;
  }
  static Vec2 FlipV(Vec2 uv) { return {uv.x, 1.f - uv.y}; }

  void DrawLines(const RenderFrame& f) {
    std::vector<SpriteVertex> v;
    for (const LineDraw& l : f.lines) {
      float total = 0.f;
      for (size_t i = 1; i < l.positions.size(); ++i)
        total += glm::length(l.positions[i] - l.positions[i - 1]);
      float run = 0.f;
      for (size_t i = 1; i < l.positions.size(); ++i) {
        const Vec3 a = l.positions[i - 1], b = l.positions[i];
        const float len = glm::length(b - a);
        const float t0 = total > 0.f ? run / total : 0.f, t1 = total > 0.f ? (run + len) / total : 1.f;
        run += len;
        // Widen across the segment, facing the camera.
        Vec3 side = glm::cross(b - a, f.cameraPosition - (a + b) * 0.5f);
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
    DrawSprites(v, f.projection * f.view, white);
  }

  void DrawTexts(const RenderFrame& f) {
    GlyphAtlas& a = Atlas();
    const Mat4 vp = f.projection * f.view;
    for (const TextDraw& t : f.texts) {
      GpuText& g = texts[t.rendererId];
      g.unused = 0;
      const std::string key =
          t.text + '\x1f' + std::to_string(t.fontSize) + '\x1f' + std::to_string(t.characterSize) + '\x1f' +
          std::to_string(static_cast<int>(t.anchor)) + '\x1f' + std::to_string(t.color.x) +
          std::to_string(t.color.y) + std::to_string(t.color.z) + std::to_string(t.color.w) + '\x1f' +
          std::to_string(t.backing.x) + std::to_string(t.backing.y) + std::to_string(t.backing.z) +
          std::to_string(t.backing.w);
      if (!g.vao || g.key != key || g.generation != a.generation()) {
        std::vector<SpriteVertex> v;
        const float px = static_cast<float>(std::max(t.fontSize, 4));
        const float scale = t.characterSize / px;
        std::vector<std::string> lines(1);
        size_t characters = 0;  // at most kMaxTextGlyphs drawn, whatever the label holds
        for (char c : t.text) {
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
        if (!g.vao) {
          glGenVertexArrays(1, &g.vao);
          glGenBuffers(1, &g.vbo);
          glBindVertexArray(g.vao);
          glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
          SetupSpriteAttributes();
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)), v.data(),
                     GL_STATIC_DRAW);
        g.count = static_cast<GLsizei>(v.size());
        g.key = key;
        g.generation = a.generation();
      }
      const Mat4 mvp = vp * t.model;
      if (!g.backing.empty()) DrawSprites(g.backing, mvp, white);
      Program& sprite = Use({ProgramKind::Sprite, sprite_feature::kGlyphs});
      glUniformMatrix4fv(sprite["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureId(a.texture()));
      glBindVertexArray(g.vao);
      glDrawArrays(GL_TRIANGLES, 0, g.count);
    }
  }

  void DrawFlares(const RenderFrame& f) {
    std::vector<SpriteVertex> v;
    const Vec2 size(static_cast<float>(f.width), static_cast<float>(f.height));
    const float unit = std::min(size.x, size.y);
    for (const FlareDraw& fl : f.flares) {
      const Vec2 c = fl.viewport * size, toCentre = size * 0.5f - c;
      const Vec4 color(Vec3(fl.color), 0.8f * std::clamp(fl.brightness, 0.f, 2.f));
      const float r = unit * 0.2f * std::max(fl.brightness, 0.f);
      AddQuad(v, c - r, c + r, {0.f, 0.f}, {1.f, 1.f}, color);
      for (float k : {0.6f, 1.3f, 1.8f}) {
        const Vec2 g = c + toCentre * k;
        const float gr = unit * 0.04f * k * std::max(fl.brightness, 0.f);
        AddQuad(v, g - gr, g + gr, {0.f, 0.f}, {1.f, 1.f}, Vec4(Vec3(color), color.w * 0.3f));
      }
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawSprites(v, glm::ortho(0.f, size.x, 0.f, size.y, -1.f, 1.f), flareTex);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  void DrawUi(const RenderFrame& f) {
    const Mat4 ortho =
        glm::ortho(0.f, static_cast<float>(f.width), 0.f, static_cast<float>(f.height), -1.f, 1.f);
    std::vector<SpriteVertex> batch;
    GLuint batchTexture = white;
    // A batch shares one texture and one clip box (none: the whole screen).
    bool batchClipped = false;
    Vec2 clipMin(0.f), clipMax(0.f);
    const auto flush = [&] {
      if (batch.empty()) return;
      if (batchClipped) {
        glEnable(GL_SCISSOR_TEST);
        const int x0 = static_cast<int>(std::floor(clipMin.x)), y0 = static_cast<int>(std::floor(clipMin.y));
        const int x1 = static_cast<int>(std::ceil(clipMax.x)), y1 = static_cast<int>(std::ceil(clipMax.y));
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      }
      DrawSprites(batch, ortho, batchTexture);
      glDisable(GL_SCISSOR_TEST);
      batch.clear();
    };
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
      if (Atlas().generation() == generation) break;
    }
    for (size_t i = 0; i < f.ui->items.size(); ++i) {
      const UiDrawItem& item = f.ui->items[i];
      if (item.kind == UiDrawItem::Kind::Rect) {
        const UiRect& r = item.rect;
        use(r.texture ? TextureId(r.texture) : white, r.clipped, r.clipMin, r.clipMax);
        if (r.rotation != 0.f)
          AddTurnedQuad(batch, r.min, r.max, r.uvMin, r.uvMax, r.color, r.rotation, r.pivot);
        else
          AddQuad(batch, r.min, r.max, r.uvMin, r.uvMax, r.color);
      } else {
        const UiText& t = item.text;
        use(TextureId(Atlas().texture()), t.clipped, t.clipMin, t.clipMax);
        for (const auto& q : textQuads[i])
          AddQuad(batch, q.min, q.max, FlipV(q.uvMin), FlipV(q.uvMax), t.color);
      }
    }
    flush();
  }

  void Render(const RenderFrame& f) {
    if (f.width <= 0 || f.height <= 0)
      throw RenderError("cannot render a screen of " + std::to_string(f.width) + "x" +
                        std::to_string(f.height));
    egl.MakeCurrent();
    ++frame;
    EnsureTargets(f.width, f.height, f.msaaSamples);
    shadowSeconds = 0.0;
    if (f.shadow.enabled) DrawShadowMap(f);

    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glViewport(0, 0, f.width, f.height);
    SetCulling(0);
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.x, f.clearColor.y, f.clearColor.z, f.clearTransparent ? 0.f : 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 1. The camera image, or the sky.
    if (f.background) {
      const BackgroundDraw& b = *f.background;
      if (b.image) {
        DrawCameraImage(TextureId(b.image));
      } else if (b.drawSky || !b.geometry.empty()) {
        DrawYard(f, b);
      }
      // The camera image never hides the app's content.
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
    } else if (f.sky) {
      DrawSky(f, *f.sky);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    BeginMeshes(f, {&f.lights, f.ambient, true, f.groundLight});
    // 2. Shadow catchers darken what is behind them where the shadow falls and write nothing
    // else: without a shadow they change nothing and are not drawn.
    if (!f.catchers.empty() && pass.lighting.shadows) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      glDepthMask(GL_FALSE);
      for (const MeshDraw& d : f.catchers) {
        const float strength = d.material->GetFloat("_ShadowStrength", 1.f) * f.shadow.strength;
        if (d.receiveShadows && strength != 0.f) DrawCatcher(f, d, strength);
      }
    }
    // 3. The content: opaque and masked surfaces, then the blended ones back to front over them.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const MeshDraw& d : f.opaque) DrawMesh(d, ContentFeatures(d, *d.material));
    SetCulling(0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshDraw& d : f.transparent) DrawMesh(d, ContentFeatures(d, *d.material));
    SetCulling(0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    DrawLines(f);
    glDepthMask(GL_FALSE);
    if (!f.texts.empty()) DrawTexts(f);
    glDisable(GL_DEPTH_TEST);
    if (!f.flares.empty()) DrawFlares(f);
    if (f.ui && !f.ui->items.empty()) DrawUi(f);
    glDepthMask(GL_TRUE);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (egl.hasWindow()) {
      // The page shows the frame: the resolved picture goes to the window as it is.
      egl.SizeWindow(f.width, f.height);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
      LogLine("GL error after frame: " + std::to_string(e));
    if (frame % 120 == 0) Sweep();
  }

  // Drops uploads whose source is gone or that were not drawn for a while.
  void Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();)
      if (it->second.mesh.expired() || ++it->second.unused > 2) {
        Free(it->second);
        it = meshes.erase(it);
      } else
        ++it;
    for (auto it = blended.begin(); it != blended.end();)
      if (it->second.mesh.expired() || ++it->second.unused > 2) {
        Free(it->second);
        it = blended.erase(it);
      } else
        ++it;
    for (auto it = textures.begin(); it != textures.end();)
      if (it->second.texture.expired() || ++it->second.unused > 2) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else
        ++it;
    for (auto it = texts.begin(); it != texts.end();)
      if (++it->second.unused > 2) {
        Free(it->second);
        it = texts.erase(it);
      } else
        ++it;
  }

  // The resolved screen, rows turned top first in the same pass that drops alpha.
  RgbImage Read() {
    RgbImage img(width, height);
    if (!resolveFbo || width <= 0) return img;
    egl.MakeCurrent();
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    readBack.resize(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t y = 0; y < h; ++y) {
      const uint8_t* from = readBack.data() + (h - 1 - y) * w * 4;
      uint8_t* to = img.rgb.data() + y * w * 3;
      for (size_t x = 0; x < w; ++x, from += 4, to += 3) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      }
    }
    return img;
  }
  std::vector<uint8_t> readBack;
};

GlesBackend::GlesBackend() : impl_(std::make_unique<Impl>()) {}
GlesBackend::~GlesBackend() = default;

std::string GlesBackend::name() const {
  impl_->egl.MakeCurrent();
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return "gles (" + impl_->egl.description() + ", " + (renderer ? renderer : "?") + ")";
}
void GlesBackend::Render(const RenderFrame& frame) {
  impl_->Render(frame);
}
RgbImage GlesBackend::ReadPixels() {
  return impl_->Read();
}
ShadowGridShade GlesBackend::ShadeOfGrid(const RenderFrame& frame, const ShadowGrid& grid) {
  return impl_->ShadeOfGrid(frame, grid);
}
double GlesBackend::lastShadowPassSeconds() const {
  return impl_->shadowSeconds;
}
void GlesBackend::SetProfiling(bool on) {
  impl_->profiling = on;
}
int GlesBackend::samples() const {
  return impl_->samples;
}
int GlesBackend::meshUploads() const {
  return impl_->meshUploads;
}
int GlesBackend::textureUploads() const {
  return impl_->textureUploads;
}

void GlesBackend::BuildVariant(const ProgramKey& key) {
  impl_->egl.MakeCurrent();
  impl_->Use(key);
}
int GlesBackend::yardDraws() const {
  return impl_->yardDraws;
}
int GlesBackend::shadowMapDraws() const {
  return impl_->shadowDraws;
}
int GlesBackend::variants() const {
  return static_cast<int>(impl_->programs.size());
}

void GlesBackend::CheckProgram(const std::string& name, const std::string& vs, const std::string& fs) {
  impl_->egl.MakeCurrent();
  glDeleteProgram(LinkProgram(name, vs, fs));
}

}  // namespace platform::gles
