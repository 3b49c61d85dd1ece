#include "platform/render/gles/gles_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log/log.h"
#include "platform/render/gles/egl_context.h"
#include "platform/render/gles/shaders.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/render_error.h"
#include "platform/ui/ui_draw_list.h"

namespace platform::gles {

namespace {

GLuint CompileShader(GLenum type, const std::string& name, const std::string& source) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw RenderError("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                      " does not compile: " + log);
  }
  return s;
}

GLuint LinkProgram(const std::string& name, const std::string& vs, const std::string& fs) {
  const GLuint v = CompileShader(GL_VERTEX_SHADER, name, vs);
  GLuint f = 0;
  try {
    f = CompileShader(GL_FRAGMENT_SHADER, name, fs);
  } catch (...) {
    glDeleteShader(v);
    throw;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw RenderError("shader program " + name + " does not link: " + log);
  }
  return p;
}

// A program with its uniform locations looked up once per name (names are literals).
struct Program {
  GLuint id = 0;
  std::unordered_map<const char*, GLint> locations;
  GLint operator[](const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    return locations[uniform] = glGetUniformLocation(id, uniform);
  }
};

// The material features compiled into a mesh program.
enum MeshVariant : uint32_t {
  kAlphaMask = 1u << 0,
  kNormalMap = 1u << 1,
  kMetalRoughMap = 1u << 2,
  kEmission = 1u << 3,
  kEmissionMap = 1u << 4,
};

std::string MeshSource(const char* body, uint32_t variant) {
  std::string s = "#version 300 es\n";
  if (variant & kAlphaMask) s += "#define ALPHA_MASK\n";
  if (variant & kNormalMap) s += "#define NORMAL_MAP\n";
  if (variant & kMetalRoughMap) s += "#define METAL_ROUGH_MAP\n";
  if (variant & kEmission) s += "#define EMISSION\n";
  if (variant & kEmissionMap) s += "#define EMISSION_MAP\n";
  return s + body;
}

uint32_t VariantOf(const Material& m, int mode, const Mesh& mesh) {
  if (mode == 2) return 0;
  uint32_t v = 0;
  if (m.alphaMode == AlphaMode::Mask) v |= kAlphaMask;
  if (m.HasProperty("_EmissionColor") && Vec3(m.GetColor("_EmissionColor")) != Vec3(0.f)) {
    v |= kEmission;
    if (m.GetTexture("_EmissionMap")) v |= kEmissionMap;
  }
  if (mode == 1) return v;
  if (m.GetTexture("_MetallicRoughnessMap")) v |= kMetalRoughMap;
  if (m.GetTexture("_BumpMap") && mesh.tangents.size() == mesh.positions.size()) v |= kNormalMap;
  return v;
}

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
  EglContext egl;
  // Mesh programs by variant, each with the lighting of the pass it last had.
  struct MeshProgram {
    Program program;
    int lighting = -1;
  };
  std::map<uint32_t, MeshProgram> meshPrograms;
  int lightingStamp = 0;
  Program depth, sky, sprite;
  GLuint white = 0, flareTex = 0;
  GLuint msaaFbo = 0, colorRb = 0, depthRb = 0, resolveFbo = 0, resolveRb = 0;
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

  Impl() {
    egl.MakeCurrent();
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3)
      throw RenderError("the driver offers no OpenGL ES 3 (version " + std::to_string(major) + ")");
    UseMeshProgram(0);
    depth.id = LinkProgram("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment);
    sky.id = LinkProgram("sky", shaders::kScreenVertex, shaders::kSkyFragment);
    sprite.id = LinkProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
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
    for (auto& [v, p] : meshPrograms) glDeleteProgram(p.program.id);
    for (Program* p : {&depth, &sky, &sprite}) glDeleteProgram(p->id);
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
    msaaFbo = resolveFbo = colorRb = depthRb = resolveRb = 0;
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
    const auto count = static_cast<uint32_t>(positions.size());
    for (const auto& sub : m.submeshes) {
      const size_t start = indices.size();
      for (size_t i = 0; i + 2 < sub.size(); i += 3)
        if (sub[i] < count && sub[i + 1] < count && sub[i + 2] < count)
          indices.insert(indices.end(), {sub[i], sub[i + 1], sub[i + 2]});
      g.submeshes.emplace_back(start * sizeof(uint32_t), static_cast<GLsizei>(indices.size() - start));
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

  void DrawShadowMap(const RenderFrame& f) {
    const auto start = std::chrono::steady_clock::now();
    if (profiling) glFinish();
    EnsureShadowMap(f.shadow.mapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.f, 2.f);
    glUseProgram(depth.id);
    for (const MeshDraw& d : f.opaque) DrawDepth(f, d);
    for (const MeshDraw& d : f.transparent) DrawDepth(f, d);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (profiling) glFinish();
    shadowSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  void DrawDepth(const RenderFrame& f, const MeshDraw& d) {
    if (!d.castShadows) return;
    GpuMesh& g = MeshFor(d);
    if (d.submesh >= g.submeshes.size() || g.submeshes[d.submesh].second == 0) return;
    const Mat4 mvp = f.shadow.lightViewProjection * d.model;
    glUniformMatrix4fv(depth["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.submeshes[d.submesh].second, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(g.submeshes[d.submesh].first));
  }

  struct Lighting {
    const std::vector<LightDraw>* lights;
    Vec3 ambient;
    bool shadows;
  };

  // The lighting of the pass being drawn; each program takes it when first used in the pass.
  const RenderFrame* passFrame = nullptr;
  Lighting passLighting{nullptr, Vec3(0.f), false};

  void BeginMeshes(const RenderFrame& f, const Lighting& l) {
    passFrame = &f;
    passLighting = l;
    ++lightingStamp;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
  }

  Program& UseMeshProgram(uint32_t variant) {
    auto it = meshPrograms.find(variant);
    if (it == meshPrograms.end()) {
      MeshProgram p;
      p.program.id = LinkProgram("mesh " + std::to_string(variant), MeshSource(shaders::kMeshVertex, variant),
                                 MeshSource(shaders::kMeshFragment, variant));
      it = meshPrograms.emplace(variant, std::move(p)).first;
    }
    Program& mesh = it->second.program;
    glUseProgram(mesh.id);
    if (it->second.lighting == lightingStamp || !passFrame) return mesh;
    it->second.lighting = lightingStamp;
    const RenderFrame& f = *passFrame;
    const Lighting& l = passLighting;
    const Mat4 vp = f.projection * f.view;
    glUniformMatrix4fv(mesh["uViewProjection"], 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(mesh["uLightViewProjection"], 1, GL_FALSE,
                       glm::value_ptr(f.shadow.lightViewProjection));
    glUniform3fv(mesh["uCameraPosition"], 1, glm::value_ptr(f.cameraPosition));
    glUniform3fv(mesh["uAmbient"], 1, glm::value_ptr(l.ambient));
    const int n = std::min(static_cast<int>(l.lights->size()), RenderFrame::kMaxLights);
    glUniform1i(mesh["uLightCount"], n);
    Vec3 dirs[4], colors[4];
    for (int i = 0; i < n; ++i) {
      dirs[i] = (*l.lights)[static_cast<size_t>(i)].direction;
      colors[i] = (*l.lights)[static_cast<size_t>(i)].color;
    }
    if (n > 0) {
      glUniform3fv(mesh["uLightDirection"], n, glm::value_ptr(dirs[0]));
      glUniform3fv(mesh["uLightColor"], n, glm::value_ptr(colors[0]));
    }
    const bool shadows = l.shadows && f.shadow.enabled;
    glUniform1i(mesh["uShadowLight"], shadows ? f.shadow.light : -1);
    glUniform1f(mesh["uShadowTexel"], 1.f / static_cast<float>(shadowSize));
    glUniform1f(mesh["uShadowBias"], f.shadow.bias);
    glUniform1f(mesh["uNormalBias"], shadows ? f.shadow.normalBias : 0.f);
    glUniform1i(mesh["uMainTex"], 0);
    glUniform1i(mesh["uOcclusionTex"], 1);
    glUniform1i(mesh["uShadowMap"], 2);
    glUniform1i(mesh["uMetalRoughTex"], 3);
    glUniform1i(mesh["uNormalTex"], 4);
    glUniform1i(mesh["uEmissionTex"], 5);
    return mesh;
  }

  // Binds a material's texture slot to a unit and sets its coordinates' transform and set.
  void BindSlot(Program& mesh, const Material& m, const char* slot, int unit, const char* uv,
                const char* set) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, TextureId(m.GetTexture(slot)));
    const TextureMapping t = m.GetMapping(slot);
    const glm::mat3 matrix(Vec3(t.m0, 0.f), Vec3(t.m1, 0.f), Vec3(t.m2, 1.f));
    glUniformMatrix3fv(mesh[uv], 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1f(mesh[set], t.uvSet == 1 ? 1.f : 0.f);
  }

  void DrawMesh(const MeshDraw& d, int mode, uint32_t lightMask) {
    GpuMesh& g = MeshFor(d);
    if (d.submesh >= g.submeshes.size() || g.submeshes[d.submesh].second == 0) return;
    const Material& m = *d.material;
    const uint32_t variant = VariantOf(m, mode, *d.mesh);
    Program& mesh = UseMeshProgram(variant);
    glUniformMatrix4fv(mesh["uModel"], 1, GL_FALSE, glm::value_ptr(d.model));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix3fv(mesh["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Vec4 tiling(m.mainTextureScale, m.mainTextureOffset);
    glUniform4fv(mesh["uTiling"], 1, glm::value_ptr(tiling));
    if (mode == 2) {
      glUniform1f(mesh["uShadowStrength"], m.GetFloat("_ShadowStrength", 1.f) * shadowStrength);
    } else {
      glUniform1f(mesh["uShadowStrength"], shadowStrength);
      const Vec4 color = m.color();
      glUniform4fv(mesh["uColor"], 1, glm::value_ptr(color));
      const auto occlusion = m.GetTexture("_OcclusionMap");
      BindSlot(mesh, m, "_OcclusionMap", 1, "uOcclusionUv", "uOcclusionSet");
      glUniform1f(mesh["uOcclusionStrength"], occlusion ? m.GetFloat("_OcclusionStrength", 1.f) : 0.f);
      glUniform1f(mesh["uMetallic"], std::clamp(m.GetFloat("_Metallic", 0.f), 0.f, 1.f));
      glUniform1f(mesh["uRoughness"], std::clamp(1.f - m.GetFloat("_Glossiness", 0.5f), 0.f, 1.f));
      if (variant & kMetalRoughMap)
        BindSlot(mesh, m, "_MetallicRoughnessMap", 3, "uMetalRoughUv", "uMetalRoughSet");
      if (variant & kNormalMap) {
        BindSlot(mesh, m, "_BumpMap", 4, "uNormalUv", "uNormalSet");
        glUniform1f(mesh["uNormalScale"], m.GetFloat("_BumpScale", 1.f));
      }
      if (variant & kEmission) {
        const Vec3 e(m.GetColor("_EmissionColor"));
        glUniform3fv(mesh["uEmission"], 1, glm::value_ptr(e));
      }
      if (variant & kEmissionMap) BindSlot(mesh, m, "_EmissionMap", 5, "uEmissionUv", "uEmissionSet");
      if (variant & kAlphaMask) glUniform1f(mesh["uCutoff"], m.GetFloat("_Cutoff", 0.5f));
      BindSlot(mesh, m, "_MainTex", 0, "uMainUv", "uMainSet");
    }
    glUniform1i(mesh["uMode"], mode);
    glUniform1i(mesh["uLightMask"], static_cast<GLint>(lightMask & 0xF));
    glUniform1i(mesh["uReceiveShadows"], d.receiveShadows ? 1 : 0);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.submeshes[d.submesh].second, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(g.submeshes[d.submesh].first));
  }

  void DrawScreen(const Mat4& inverseViewProjection, const Vec3& zenith, const Vec3& horizon,
                  const Vec3& ground, const Vec3& sunDir, const Vec3& sunColor, GLuint image) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(sky.id);
    glUniformMatrix4fv(sky["uInverseViewProjection"], 1, GL_FALSE, glm::value_ptr(inverseViewProjection));
    glUniform3fv(sky["uZenith"], 1, glm::value_ptr(zenith));
    glUniform3fv(sky["uHorizon"], 1, glm::value_ptr(horizon));
    glUniform3fv(sky["uGround"], 1, glm::value_ptr(ground));
    glUniform3fv(sky["uSunDirection"], 1, glm::value_ptr(sunDir));
    glUniform3fv(sky["uSunColor"], 1, glm::value_ptr(sunColor));
    glUniform1i(sky["uMode"], image ? 1 : 0);
    glUniform1i(sky["uImage"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image ? image : white);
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
               f.sunDirection, sunColor, 0);
  }

  void DrawSprites(const std::vector<SpriteVertex>& v, const Mat4& mvp, GLuint texture) {
    if (v.empty()) return;
    glUseProgram(sprite.id);
    glUniformMatrix4fv(sprite["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform1i(sprite["uTex"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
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
          std::to_string(t.color.y) + std::to_string(t.color.z) + std::to_string(t.color.w);
      if (!g.vao || g.key != key || g.generation != a.generation()) {
        std::vector<SpriteVertex> v;
        const float px = static_cast<float>(std::max(t.fontSize, 4));
        const float scale = t.characterSize / px;
        std::vector<std::string> lines(1);
        for (char c : t.text) {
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
        std::vector<GlyphQuad> quads;
        for (size_t i = 0; i < lines.size(); ++i) {
          const float x = col == 0 ? 0.f : col == 1 ? -widths[i] * 0.5f : -widths[i];
          a.AddRun(lines[i], false, px, Vec2(x, top - static_cast<float>(i) * lh - a.Ascender(px)), quads);
        }
        for (const auto& q : quads)
          AddQuad(v, q.min * scale, q.max * scale, FlipV(q.uvMin), FlipV(q.uvMax), t.color);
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
      glUseProgram(sprite.id);
      const Mat4 mvp = vp * t.model;
      glUniformMatrix4fv(sprite["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
      glUniform1i(sprite["uTex"], 0);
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
    for (const UiDrawItem& item : f.ui->items) {
      if (item.kind == UiDrawItem::Kind::Rect) {
        const UiRect& r = item.rect;
        use(r.texture ? TextureId(r.texture) : white, r.clipped, r.clipMin, r.clipMax);
        if (r.rotation != 0.f)
          AddTurnedQuad(batch, r.min, r.max, r.uvMin, r.uvMax, r.color, r.rotation, r.pivot);
        else
          AddQuad(batch, r.min, r.max, r.uvMin, r.uvMax, r.color);
      } else {
        const UiText& t = item.text;
        TextBlock block;
        for (const auto& r : t.runs) block.runs.emplace_back(r.text, r.bold);
        block.fontSize = t.fontSize;
        block.min = t.min;
        block.max = t.max;
        block.align = static_cast<int>(t.align);
        block.valign = static_cast<int>(t.verticalAlign);
        block.wrap = t.wrap;
        const auto quads = LayoutTextBlock(Atlas(), block);
        use(TextureId(Atlas().texture()), t.clipped, t.clipMin, t.clipMax);
        for (const auto& q : quads) AddQuad(batch, q.min, q.max, FlipV(q.uvMin), FlipV(q.uvMax), t.color);
      }
    }
    flush();
  }

  float shadowStrength = 1.f;

  void Render(const RenderFrame& f) {
    if (f.width <= 0 || f.height <= 0)
      throw RenderError("cannot render a screen of " + std::to_string(f.width) + "x" +
                        std::to_string(f.height));
    egl.MakeCurrent();
    ++frame;
    EnsureTargets(f.width, f.height, f.msaaSamples);
    shadowSeconds = 0.0;
    shadowStrength = f.shadow.strength;
    if (f.shadow.enabled) DrawShadowMap(f);

    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.x, f.clearColor.y, f.clearColor.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 1. The camera image, or the sky.
    if (f.background) {
      const BackgroundDraw& b = *f.background;
      if (b.image) {
        DrawScreen(Mat4(1.f), Vec3(0.f), Vec3(0.f), Vec3(0.f), Vec3(0.f, -1.f, 0.f), Vec3(0.f),
                   TextureId(b.image));
      } else if (b.drawSky) {
        DrawScreen(glm::inverse(f.projection * f.view), Vec3(b.skyZenith), Vec3(b.skyHorizon),
                   Vec3(b.skyHorizon) * 0.8f, b.light.direction, Vec3(0.f), 0);
      }
      if (!b.geometry.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        const std::vector<LightDraw> light{b.light};
        BeginMeshes(f, {&light, b.ambient, false});
        for (const MeshDraw& d : b.geometry) DrawMesh(d, 0, 1u);
      }
      // The camera image never hides the app's content.
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
    } else if (f.sky) {
      DrawSky(f, *f.sky);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    BeginMeshes(f, {&f.lights, f.ambient, true});
    // 2. Shadow catchers darken what is behind them and write nothing else.
    if (!f.catchers.empty()) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      glDepthMask(GL_FALSE);
      for (const MeshDraw& d : f.catchers) DrawMesh(d, 2, 0u);
    }
    // 3. The content: opaque and masked surfaces, then the blended ones back to front over them.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const MeshDraw& d : f.opaque) DrawMesh(d, d.material->shader == "Unlit" ? 1 : 0, d.lightMask);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshDraw& d : f.transparent) DrawMesh(d, d.material->shader == "Unlit" ? 1 : 0, d.lightMask);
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

  RgbImage Read() {
    RgbImage img(width, height);
    if (!resolveFbo || width <= 0) return img;
    egl.MakeCurrent();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const size_t s =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        const size_t d = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        img.rgb[d] = rgba[s];
        img.rgb[d + 1] = rgba[s + 1];
        img.rgb[d + 2] = rgba[s + 2];
      }
    return img;
  }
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

void GlesBackend::CheckProgram(const std::string& name, const std::string& vs, const std::string& fs) {
  impl_->egl.MakeCurrent();
  glDeleteProgram(LinkProgram(name, vs, fs));
}

}  // namespace platform::gles
