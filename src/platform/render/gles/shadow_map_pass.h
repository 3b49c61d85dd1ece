#pragma once
// The sun's shadow map: the casters' depth seen from the light, kept while the light's projection
// and the casters hold, so that a still scene draws it once.
#include <GLES3/gl3.h>

#include <optional>

#include "platform/render/gles/draw_signature.h"
#include "platform/render/gles/gl_names.h"
#include "platform/render/render_frame.h"

namespace platform::gles {

class MeshCache;
class ProgramCache;

class ShadowMapPass {
 public:
  ShadowMapPass();
  // Draws the map of the frame unless the kept one holds; the seconds it took when drawn (with
  // `profiling` the GPU is waited for around it). Leaves the map's framebuffer bound.
  std::optional<double> Draw(const RenderFrame& f, MeshCache& meshes, ProgramCache& programs, bool profiling);
  GLuint texture() const { return texture_.get(); }
  int size() const { return size_; }
  int draws() const { return draws_; }

 private:
  void Ensure(int size);
  GlTexture texture_;
  GlFramebuffer fbo_;
  int size_ = 0;
  bool valid_ = false;
  DrawSignature kept_, fresh_;
  int draws_ = 0;
};

}  // namespace platform::gles
