/*
 * Finds which points of a flat grid lie in shadow by rendering: Run has Ensure build the program
 * and a target of exactly columns by rows pixels, draws one triangle over it so that each fragment
 * tests one cell, then reads the pixels back into one byte a cell. The GL objects are made on the
 * first run that needs them and reused, the target being reallocated when the grid's size changes.
 * Reading back waits for the GPU to finish the draw.
 */
#include "platform/render/gles/shadow_grid_pass.h"

#include <GLES3/gl3.h>

#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gles/gl_program.h"
#include "platform/render/render_error.h"

namespace platform::gles {

namespace {

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3); clipping cuts that triangle to the full
// square, so no vertex buffer is needed.
constexpr const char* kVertex = R"(#version 300 es
void main() {
  // One triangle over the whole target.
  vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The cell's centre moved along the surface's normal as the picture moves its receivers, and
// compared at the map's own filtering: shaded where less than half of it is lit.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform vec3 uOrigin;
uniform vec3 uStepU;
uniform vec3 uStepV;
uniform vec3 uOffset;
uniform float uBias;
out vec4 oColor;
void main() {
  vec3 world = uOrigin + gl_FragCoord.x * uStepU + gl_FragCoord.y * uStepV + uOffset;
  vec4 l = uLightViewProjection * vec4(world, 1.0);
  vec3 p = l.xyz / l.w * 0.5 + 0.5;
  float shade = 0.0;
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
    shade = texture(uShadowMap, vec3(p.xy, p.z - uBias)) < 0.5 ? 1.0 : 0.0;
  oColor = vec4(shade, 0.0, 0.0, 1.0);
}
)";

}  // namespace

// The names stay zero until Ensure makes them, so a pass that never ran makes no GL call here; one
// that did needs its context current.
ShadowGridPass::~ShadowGridPass() {
  if (program_) glDeleteProgram(program_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (target_) glDeleteTextures(1, &target_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ShadowGridPass::Ensure(int columns, int rows) {
  if (!program_) {
    const GLuint p = LinkProgram("shadow grid", kVertex, kFragment);
    program_ = p;
    uLight_ = glGetUniformLocation(p, "uLightViewProjection");
    uOrigin_ = glGetUniformLocation(p, "uOrigin");
    uStepU_ = glGetUniformLocation(p, "uStepU");
    uStepV_ = glGetUniformLocation(p, "uStepV");
    uOffset_ = glGetUniformLocation(p, "uOffset");
    uBias_ = glGetUniformLocation(p, "uBias");
    uMap_ = glGetUniformLocation(p, "uShadowMap");
    glGenVertexArrays(1, &vao_);
  }
  if (columns == columns_ && rows == rows_) return;
  GLint maxSize = 2048;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // Checked before the target is touched, so a grid that is too large leaves the earlier target
  // and its recorded size as they were.
  if (columns > maxSize || rows > maxSize)
    throw RenderError("a shadow grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
                      " cells is more than the driver's " + std::to_string(maxSize) + " a side");
  if (!target_) glGenTextures(1, &target_);
  glBindTexture(GL_TEXTURE_2D, target_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, columns, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) throw RenderError("the shadow grid framebuffer is incomplete");
  columns_ = columns;
  rows_ = rows;
}

ShadowGridShade ShadowGridPass::Run(uint32_t shadowMap, const ShadowDraw& shadow, const ShadowGrid& grid) {
  const size_t cells = static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows);
  if (grid.columns <= 0 || grid.rows <= 0) return {};
  // With no shadow to test every cell counts as lit, and no GL call is made.
  if (!shadow.enabled || !shadowMap) return ShadowGridShade(cells, 0);
  Ensure(grid.columns, grid.rows);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, grid.columns, grid.rows);
  // State left on by an earlier pass could drop or mix fragments and so falsify cells. These four
  // are not switched back on afterwards.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glUniform1i(uMap_, 2);
  glUniformMatrix4fv(uLight_, 1, GL_FALSE, glm::value_ptr(shadow.lightViewProjection));
  glUniform3fv(uOrigin_, 1, glm::value_ptr(grid.origin));
  glUniform3fv(uStepU_, 1, glm::value_ptr(grid.stepU));
  glUniform3fv(uStepV_, 1, glm::value_ptr(grid.stepV));
  // The same push along the normal that kMeshVertex gives its receivers, here constant because the
  // grid has one normal.
  const Vec3 offset = grid.normal * shadow.normalBias;
  glUniform3fv(uOffset_, 1, glm::value_ptr(offset));
  glUniform1f(uBias_, shadow.bias);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  readBack_.resize(cells * 4);
  // Rows must come back without padding, because the loop below finds cell i at byte i * 4.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, grid.columns, grid.rows, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);
  ShadowGridShade shade(cells);
  // Cells run row by row from the origin: with 4 columns, cell 6 is column 2 of row 1, tested at
  // origin + 2.5 stepU + 1.5 stepV, plus the offset.
  for (size_t i = 0; i < cells; ++i) shade[i] = readBack_[i * 4] > 127 ? 1 : 0;
  return shade;
}

}  // namespace platform::gles
