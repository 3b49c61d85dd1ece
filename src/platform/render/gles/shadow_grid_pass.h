#pragma once
// Tests the cells of a grid against the sun's shadow map the backend has just drawn: one
// fragment a cell, the map's own hardware depth compare at the cell's centre, read back as one
// byte a cell. Owns its program and its small target; needs the backend's context current.
#include <cstdint>

#include "platform/render/render_frame.h"
#include "platform/render/shadow_grid.h"

namespace platform::gles {

class ShadowGridPass {
 public:
  ShadowGridPass() = default;
  ~ShadowGridPass();
  ShadowGridPass(const ShadowGridPass&) = delete;
  ShadowGridPass& operator=(const ShadowGridPass&) = delete;

  // `shadowMap`: the depth texture (with compare mode on) the frame's shadow was drawn into.
  // Leaves framebuffer, program, viewport and vertex array unbound. Throws RenderError.
  ShadowGridShade Run(uint32_t shadowMap, const ShadowDraw& shadow, const ShadowGrid& grid);

 private:
  void Ensure(int columns, int rows);
  uint32_t program_ = 0, fbo_ = 0, target_ = 0, vao_ = 0;
  int columns_ = 0, rows_ = 0;
  int uLight_ = -1, uOrigin_ = -1, uStepU_ = -1, uStepV_ = -1, uOffset_ = -1, uBias_ = -1, uMap_ = -1;
  std::vector<uint8_t> readBack_;
};

}  // namespace platform::gles
