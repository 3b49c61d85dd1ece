/*
 * Renders the depth of the shadow casters into a texture that shaders can compare against, and
 * skips the work while its inputs are unchanged. Draw first has Ensure settle the size, then
 * builds a signature from size, light matrix and casters, and redraws if that differs from the
 * kept one or the storage is new.
 */
#include "platform/render/gles/shadow_map_pass.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/render/gles/mesh_cache.h"
#include "platform/render/gles/program_cache.h"
#include "platform/render/render_error.h"

namespace platform::gles {

ShadowMapPass::ShadowMapPass() {
  // A small map from the start, so that texture() names a complete depth texture before the first
  // Draw.
  Ensure(16);
}

void ShadowMapPass::Ensure(int size) {
  GLint maxTex = 2048;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  size = std::clamp(size, 16, static_cast<int>(maxTex));
  if (size == size_) return;
  if (!texture_) texture_ = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // sampler2DShadow needs compare mode. A lookup yields 1 where the reference is no farther than
  // the stored depth, meaning lit, and linear filtering blends neighbouring results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (!fbo_) fbo_ = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_.get(), 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw RenderError("the shadow map framebuffer of " + std::to_string(size) + " texels is incomplete");
  size_ = size;
  // New storage has undefined contents, so the next Draw must fill it.
  valid_ = false;
}

// The map depends only on the light's projection and the casters: while they hold, it holds.
std::optional<double> ShadowMapPass::Draw(const RenderFrame& f, MeshCache& meshes, ProgramCache& programs,
                                          bool profiling) {
  Ensure(f.shadow.mapSize);
  fresh_.Clear();
  fresh_.Add(static_cast<uint32_t>(size_));
  fresh_.Add(f.shadow.lightViewProjection);
  for (const auto* list : {&f.opaque, &f.transparent})
    for (const MeshDraw& d : *list)
      if (d.castShadows) fresh_.Add(d);
  if (!Changed(kept_, fresh_) && valid_) return std::nullopt;
  valid_ = true;
  ++draws_;
  const auto start = std::chrono::steady_clock::now();
  // Drains work queued earlier, so that it is not counted in this pass's time. Without profiling
  // the result covers only the issuing of commands.
  if (profiling) glFinish();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more on steep slopes, so that surfaces do not shadow
  // themselves.
  glPolygonOffset(1.f, 2.f);
  Program& depth = programs.Use({ProgramKind::Depth, 0});
  for (const auto* list : {&f.opaque, &f.transparent})
    for (const MeshDraw& d : *list) {
      if (!d.castShadows) continue;
      const GpuMesh& g = meshes.For(d);
      if (!g.Has(d.submesh)) continue;
      const Mat4 mvp = f.shadow.lightViewProjection * d.model;
      glUniformMatrix4fv(depth["uMvp"], 1, GL_FALSE, glm::value_ptr(mvp));
      g.Draw(d.submesh);
    }
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (profiling) glFinish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace platform::gles
