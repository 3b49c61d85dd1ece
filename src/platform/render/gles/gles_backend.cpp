/*
 * Draws a whole frame offscreen and keeps the resolved picture for reading back. Render makes the
 * targets fit, updates the shadow map, then draws background, catchers, opaque and blended
 * content, lines, texts, flares and user interface into the multisampled framebuffer, and resolves
 * it. Read copies the resolved picture out, so it returns the last frame drawn. The passes share
 * one context and one set of caches, and GL state carries over from step to step, so moving a step
 * means checking the depth and blend settings around it.
 */
#include "platform/render/gles/gles_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/gles/background_pass.h"
#include "platform/render/gles/gl_context.h"
#include "platform/render/gles/gl_names.h"
#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/mesh_cache.h"
#include "platform/render/gles/mesh_pass.h"
#include "platform/render/gles/program_cache.h"
#include "platform/render/gles/shadow_grid_pass.h"
#include "platform/render/gles/shadow_map_pass.h"
#include "platform/render/gles/sprite_pass.h"
#include "platform/render/gles/texture_cache.h"
#include "platform/render/render_error.h"
#include "platform/render/ui_draw_list.h"

namespace platform::gles {

namespace {

// The context, made current before the first GL name is made: it is declared first so that it
// goes last, after every name of the caches and passes.
struct CurrentContext {
  GlContext egl;
  CurrentContext() {
    egl.MakeCurrent();
    int major = 0;
    // The query came with OpenGL ES 3; an older context leaves major at 0, which fails the test as
    // well.
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3)
      throw RenderError("the driver offers no OpenGL ES 3 (version " + std::to_string(major) + ")");
  }
};

}  // namespace

struct GlesBackend::Impl {
  CurrentContext context;
  GlContext& egl = context.egl;
  // The caches stand before the passes that hold references to them, so they are built earlier and
  // destroyed later.
  ProgramCache programs;
  TextureCache textures;
  MeshCache meshes;
  ShadowMapPass shadow;
  MeshPass meshPass{programs, textures, meshes};
  BackgroundPass background{programs};
  SpritePass sprites{programs, textures};
  std::unique_ptr<ShadowGridPass> gridPass;
  // The frame's targets: multisampled colour and depth, resolved into a plain colour buffer.
  GlFramebuffer msaaFbo, resolveFbo;
  GlRenderbuffer colorRb, depthRb, resolveRb;
  // requestedSamples is what was asked for and samples what was granted. Comparing a new request
  // with the granted count would rebuild the targets on every frame that asks for more than the
  // maximum.
  int width = 0, height = 0, samples = 0, requestedSamples = -1, maxSamples = 0;
  bool profiling = false;
  double shadowSeconds = 0.0;
  int frame = 0;
  std::vector<uint8_t> readBack;

  Impl() {
    // The commonest variants now, so that a driver that cannot build them fails at the start.
    programs.Use({ProgramKind::Depth, 0});
    programs.Use({ProgramKind::Mesh, mesh_feature::kLit | (1u << mesh_feature::kLightShift)});
    programs.Use({ProgramKind::Sprite, 0});
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  }

  // The members delete their GL names after this body, so the context is made current here. An
  // exception leaving a destructor would end the program, hence the log line instead.
  ~Impl() {
    try {
      egl.MakeCurrent();
    } catch (const RenderError& e) {
      LogLine(std::string("Render backend shut down without its context: ") + e.what());
    }
  }

  // Brings the shadow map up to date for this frame's data before the grid reads it, so it does
  // not depend on an earlier Render. With shadows disabled the grid pass gets texture 0.
  ShadowGridShade ShadeOfGrid(const RenderFrame& f, const ShadowGrid& grid) {
    egl.MakeCurrent();
    if (f.shadow.enabled)
      if (const auto seconds = shadow.Draw(f, meshes, programs, profiling)) shadowSeconds = *seconds;
    if (!gridPass) gridPass = std::make_unique<ShadowGridPass>();
    auto shade = gridPass->Run(f.shadow.enabled ? shadow.texture() : 0u, f.shadow, grid);
    programs.Forget();  // the pass left none bound
    return shade;
  }

  // msaaFbo doubles as the mark that the whole set is complete. Each failure below resets it, so
  // the next call builds again even when size and samples are the same.
  void EnsureTargets(int w, int h, int wantSamples) {
    if (w == width && h == height && wantSamples == requestedSamples && msaaFbo) return;
    width = w;
    height = h;
    requestedSamples = wantSamples;
    // With a maximum of 4, a request for 8 gives 4 and a negative one gives 0. One sample is
    // treated as 0, which is plain storage without multisampling.
    samples = std::clamp(wantSamples, 0, maxSamples);
    if (samples == 1) samples = 0;
    colorRb = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb.get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    depthRb = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb.get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    msaaFbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb.get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      msaaFbo.Reset();
      throw RenderError("the offscreen framebuffer of " + std::to_string(w) + "x" + std::to_string(h) +
                        " with " + std::to_string(samples) + " samples is incomplete");
    }
    // glReadPixels cannot read a multisampled framebuffer, so the picture is resolved into this
    // plain one first.
    resolveRb = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, resolveRb.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    resolveFbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb.get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      msaaFbo.Reset();
      throw RenderError("the resolve framebuffer is incomplete");
    }
    try {
      background.Resize(w, h);
    } catch (...) {
      msaaFbo.Reset();
      throw;
    }
  }

  void Render(const RenderFrame& f) {
    if (f.width <= 0 || f.height <= 0)
      throw RenderError("cannot render a screen of " + std::to_string(f.width) + "x" +
                        std::to_string(f.height));
    egl.MakeCurrent();
    ++frame;
    EnsureTargets(f.width, f.height, f.msaaSamples);
    shadowSeconds = 0.0;
    if (f.shadow.enabled)
      if (const auto seconds = shadow.Draw(f, meshes, programs, profiling)) shadowSeconds = *seconds;

    // Making the targets leaves another framebuffer bound, so the frame's own is bound here, and
    // the viewport set with it.
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo.get());
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask, so depth writes must be on before depth is cleared, both here
    // and after the background.
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.x, f.clearColor.y, f.clearColor.z, f.clearTransparent ? 0.f : 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 1. The camera image, or the sky.
    if (f.background) {
      const BackgroundDraw& b = *f.background;
      // An image takes precedence over the yard. With neither, the clear colour stays as the
      // backdrop.
      if (b.image) {
        background.DrawCameraImage(textures.Get(b.image));
      } else if (b.drawSky || !b.geometry.empty()) {
        background.DrawYard(f, b, samples, msaaFbo.get(), meshPass);
      }
      // The camera image never hides the app's content.
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
    } else if (f.sky) {
      background.DrawSky(f, *f.sky);
    }

    // The background passes leave depth testing off. GL_LEQUAL lets a surface at exactly the depth
    // already stored draw over it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    meshPass.Begin(f, {&f.lights, f.ambient, true, f.groundLight}, shadow.texture(), shadow.size());
    // 2. Shadow catchers darken what is behind them where the shadow falls and write nothing
    // else: without a shadow they change nothing and are not drawn.
    if (!f.catchers.empty() && meshPass.shadows()) {
      glEnable(GL_BLEND);
      // Multiplies what is there by the catcher's output: 0.6 turns 0.5 into 0.3, and 1 changes
      // nothing.
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      glDepthMask(GL_FALSE);
      for (const MeshDraw& d : f.catchers) {
        // The material's strength and the frame's multiply, 0.8 and 0.5 giving 0.4, so a zero in
        // either skips the catcher.
        const float strength = d.material->GetFloat("_ShadowStrength", 1.f) * f.shadow.strength;
        if (d.receiveShadows && strength != 0.f) meshPass.DrawCatcher(d, strength);
      }
    }
    // 3. The content: opaque and masked surfaces, then the blended ones back to front over them.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const MeshDraw& d : f.opaque) meshPass.Draw(d);
    meshPass.EndCulling();
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage adds up over a transparent clear: 0.5 over 0
    // stays 0.5, where GL_SRC_ALPHA would make it 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so they do not
    // cut each other out. The list is drawn in the order given; nothing here sorts it.
    glDepthMask(GL_FALSE);
    for (const MeshDraw& d : f.transparent) meshPass.Draw(d);
    meshPass.EndCulling();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Lines start with depth writes on, and texts after them with testing only.
    glDepthMask(GL_TRUE);
    sprites.DrawLines(f);
    glDepthMask(GL_FALSE);
    if (!f.texts.empty()) sprites.DrawTexts(f);
    // Flares and the user interface start without a depth test, so content in front does not hide
    // them; the interface comes last and lies on top.
    glDisable(GL_DEPTH_TEST);
    if (!f.flares.empty()) sprites.DrawFlares(f);
    if (f.ui && !f.ui->items.empty()) sprites.DrawUi(f);
    glDepthMask(GL_TRUE);

    // Source and destination rectangles are equal because OpenGL ES 3 requires that when resolving
    // samples.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo.get());
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (egl.hasWindow()) {
      // The page shows the frame: the resolved picture goes to the window as it is.
      egl.SizeWindow(f.width, f.height);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo.get());
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    // An error here may come from any GL call since the last check; it is logged and the frame
    // still counts as drawn.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
      LogLine("GL error after frame: " + std::to_string(e));
    // Runs on frames 120, 240 and so on, after the drawing, so the uploads this frame needed have
    // already been used.
    if (frame % 120 == 0) {
      // Drops uploads whose source is gone or that were not drawn for a while.
      meshes.Sweep();
      textures.Sweep();
      sprites.Sweep();
    }
  }

  // The resolved screen, rows turned top first in the same pass that drops alpha.
  RgbImage Read() {
    RgbImage img(width, height);
    // Before the first frame there is nothing to read, and the image goes back without pixels.
    if (!resolveFbo || width <= 0) return img;
    egl.MakeCurrent();
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    readBack.resize(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo.get());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL ES guarantees this pair of format and type for such a buffer, so four channels are
    // read and alpha is dropped in the copy.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t y = 0; y < h; ++y) {
      // GL's first row is the bottom one: with 3 rows, output row 0 comes from row 2.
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
};

GlesBackend::GlesBackend() : impl_(std::make_unique<Impl>()) {}
GlesBackend::~GlesBackend() = default;

std::string GlesBackend::name() const {
  // glGetString answers only for a current context, and a null answer is shown as a question mark.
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
// Holds the last time the shadow pass reported. Render sets it to 0 first, so it stays 0 when that
// frame yields no time.
double GlesBackend::lastShadowPassSeconds() const {
  return impl_->shadowSeconds;
}
// Takes effect at the next shadow draw, which receives the flag as an argument.
void GlesBackend::SetProfiling(bool on) {
  impl_->profiling = on;
}
// The granted count, not the requested one; 0 means no multisampling, or no frame yet.
int GlesBackend::samples() const {
  return impl_->samples;
}
int GlesBackend::meshUploads() const {
  return impl_->meshes.uploads();
}
int GlesBackend::textureUploads() const {
  return impl_->textures.uploads();
}

void GlesBackend::BuildVariant(const ProgramKey& key) {
  impl_->egl.MakeCurrent();
  impl_->programs.Use(key);
}
int GlesBackend::yardDraws() const {
  return impl_->background.yardDraws();
}
int GlesBackend::shadowMapDraws() const {
  return impl_->shadow.draws();
}
int GlesBackend::variants() const {
  return impl_->programs.size();
}

// Builds the program only to learn whether it compiles and links, and deletes it at once. A
// failure comes out as LinkProgram's RenderError with the driver's log, and the program cache is
// not touched.
void GlesBackend::CheckProgram(const std::string& name, const std::string& vs, const std::string& fs) {
  impl_->egl.MakeCurrent();
  glDeleteProgram(LinkProgram(name, vs, fs));
}

}  // namespace platform::gles
