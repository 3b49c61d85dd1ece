#pragma once
// What lies behind the app's content: the camera image, or the simulated yard (its sky and
// geometry) kept as a picture while the camera and the yard hold, or a procedural sky.
#include <GLES3/gl3.h>

#include "platform/render/gles/draw_signature.h"
#include "platform/render/gles/gl_names.h"
#include "platform/render/render_frame.h"

namespace platform::gles {

class MeshPass;
class ProgramCache;

class BackgroundPass {
 public:
  explicit BackgroundPass(ProgramCache& programs);
  // The kept yard follows the frame's size; its picture is void after.
  void Resize(int width, int height);
  // Draws into `target` (multisampled with `samples`), resolving a redrawn yard into the kept one.
  void DrawYard(const RenderFrame& f, const BackgroundDraw& b, int samples, GLuint target, MeshPass& meshes);
  void DrawCameraImage(GLuint image);
  void DrawSky(const RenderFrame& f, const Material& m);
  int yardDraws() const { return yardDraws_; }

 private:
  void DrawScreen(const Mat4& inverseViewProjection, const Vec3& zenith, const Vec3& horizon,
                  const Vec3& ground, const Vec3& sunDir, const Vec3& sunColor);
  void DrawFullScreen();

  ProgramCache& programs_;
  GlVertexArray emptyVao_;
  GlFramebuffer yardFbo_;
  GlTexture yardTex_;
  bool yardValid_ = false;
  DrawSignature yardKept_, fresh_;
  int yardDraws_ = 0;
};

}  // namespace platform::gles
