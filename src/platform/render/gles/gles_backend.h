#pragma once
// The OpenGL ES 3 backend: draws frames into an offscreen framebuffer (colour and depth, MSAA
// clamped to what the driver offers), keeps meshes, textures and glyphs uploaded until they
// change, and reads the screen back. No GL type leaves this folder.
#include <memory>
#include <string>

#include "platform/render/gles/program_variants.h"
#include "platform/render/render_backend.h"

namespace platform::gles {

class GlesBackend : public RenderBackend {
 public:
  // Starts EGL and compiles the shaders; throws RenderError naming what is missing.
  GlesBackend();
  ~GlesBackend() override;

  std::string name() const override;
  void Render(const RenderFrame& frame) override;
  RgbImage ReadPixels() override;
  double lastShadowPassSeconds() const override;
  ShadowGridShade ShadeOfGrid(const RenderFrame& frame, const ShadowGrid& grid) override;

  // Waits for the GPU around the shadow pass and at the end of a frame to time them (benchmarks).
  void SetProfiling(bool on);
  // Samples the framebuffer really has (after clamping).
  int samples() const;
  // Compiles and links a program and discards it; throws RenderError with the driver's log.
  void CheckProgram(const std::string& name, const std::string& vertexSource,
                    const std::string& fragmentSource);
  // Builds the program variant of the key now (it is otherwise built on its first draw); throws
  // RenderError with the driver's log.
  void BuildVariant(const ProgramKey& key);
  // Program variants built so far.
  int variants() const;
  // Times the simulated yard's picture and the shadow map were drawn (not kept from before).
  int yardDraws() const;
  int shadowMapDraws() const;
  // Uploads made so far (meshes and textures), to show what is kept between frames.
  int meshUploads() const;
  int textureUploads() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gles
