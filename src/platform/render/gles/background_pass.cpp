/*
 * Draws what lies behind the content and leaves depth testing, depth writes and blending off
 * afterwards, so the caller sets them again. Resize has to come before DrawYard, because it makes
 * the texture and framebuffer that hold the kept yard. DrawYard gathers its inputs as words,
 * compares them with those of the kept picture, redraws and copies on a difference, then shows the
 * copy. DrawSky works out its colours on the CPU and shares DrawScreen with the yard's sky.
 */
#include "platform/render/gles/background_pass.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gles/mesh_pass.h"
#include "platform/render/gles/program_cache.h"
#include "platform/render/render_error.h"

namespace platform::gles {

BackgroundPass::BackgroundPass(ProgramCache& programs) : programs_(programs), emptyVao_(MakeVertexArray()) {}

void BackgroundPass::Resize(int width, int height) {
  // Immutable storage from glTexStorage2D cannot be resized, so a new texture replaces the old
  // one, whose name is deleted by the assignment.
  yardTex_ = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, yardTex_.get());
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  yardFbo_ = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, yardFbo_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, yardTex_.get(), 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw RenderError("the camera image framebuffer is incomplete");
  // The signature alone would not notice the new, blank texture. With a maximum of 4 samples, a
  // request going from 8 to 16 remakes the targets while size and sample count stay equal.
  yardValid_ = false;
}

// The bound vertex array has no attribute arrays, so the vertex shader has to make the three
// positions itself.
void BackgroundPass::DrawFullScreen() {
  glBindVertexArray(emptyVao_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The yard's sky and geometry from the camera's pose. Drawn into the framebuffer, resolved into
// the kept picture and always shown from it, so a frame looks the same whether the picture was
// drawn now or kept: it is drawn again only when the camera or the yard changed.
void BackgroundPass::DrawYard(const RenderFrame& f, const BackgroundDraw& b, int samples, GLuint target,
                              MeshPass& meshes) {
  // After a change fresh_ holds the words swapped out of yardKept_, so it is emptied first.
  // Whatever the drawing below starts to depend on must be added here too, or a change in it would
  // leave the old picture on screen.
  fresh_.Clear();
  fresh_.Add(static_cast<uint32_t>(f.width));
  fresh_.Add(static_cast<uint32_t>(f.height));
  fresh_.Add(static_cast<uint32_t>(samples));
  fresh_.Add(f.view);
  fresh_.Add(f.projection);
  fresh_.Add(f.clearColor);
  fresh_.Add(static_cast<uint32_t>(b.drawSky));
  fresh_.Add(b.skyZenith);
  fresh_.Add(b.skyHorizon);
  fresh_.Add(b.light.direction);
  fresh_.Add(b.light.color);
  fresh_.Add(b.ambient);
  fresh_.Add(static_cast<uint32_t>(b.drawSun));
  for (const MeshDraw& d : b.geometry) {
    fresh_.Add(d);
    const Material& m = *d.material;
    // The address alone would miss a material edited in place, so the values it is drawn with
    // follow.
    fresh_.Add(static_cast<const void*>(&m));
    fresh_.Add(m.color());
    fresh_.Add(m.mainTexture());
    fresh_.Add(m.GetTexture("_OcclusionMap"));
    fresh_.Add(m.GetFloat("_OcclusionStrength", 1.f));
    fresh_.Add(m.mainTextureScale.x);
    fresh_.Add(m.mainTextureScale.y);
    fresh_.Add(m.mainTextureOffset.x);
    fresh_.Add(m.mainTextureOffset.y);
    fresh_.Add(static_cast<uint32_t>(m.shader == ShaderKind::Unlit));
  }
  // Changed stands first because it also stores the new signature. Behind a true !yardValid_ it
  // would be skipped, and the next frame would redraw for nothing.
  if (Changed(yardKept_, fresh_) || !yardValid_) {
    ++yardDraws_;
    if (b.drawSky)
      DrawScreen(glm::inverse(f.projection * f.view), Vec3(b.skyZenith), Vec3(b.skyHorizon),
                 Vec3(b.skyHorizon) * 0.8f, b.light.direction, b.drawSun ? b.light.color : Vec3(0.f));
    if (!b.geometry.empty()) {
      // DrawScreen turns depth testing and writes off, and the geometry needs both to sort itself
      // out.
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LESS);
      // Begin receives the address of this vector, so it is a named local that outlives the draws
      // below.
      const std::vector<LightDraw> light{b.light};
      meshes.Begin(f, {&light, b.ambient, false, GroundLight(b.ambient, b.light)}, 0, 0);
      for (const MeshDraw& d : b.geometry) meshes.Draw(d);
      meshes.EndCulling();
    }
    // The blit resolves the samples. For a multisampled source OpenGL ES 3 wants equal rectangles
    // and matching formats, which is why the kept texture has the frame's size and GL_RGBA8.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, yardFbo_.get());
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds target for drawing again; otherwise the copy below would draw into the very texture it
    // samples.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    yardValid_ = true;
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  programs_.Use({ProgramKind::Screen, screen_feature::kCopy});
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, yardTex_.get());
  DrawFullScreen();
}

void BackgroundPass::DrawCameraImage(GLuint image) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  programs_.Use({ProgramKind::Screen, screen_feature::kCameraImage});
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image);
  DrawFullScreen();
}

void BackgroundPass::DrawScreen(const Mat4& inverseViewProjection, const Vec3& zenith, const Vec3& horizon,
                                const Vec3& ground, const Vec3& sunDir, const Vec3& sunColor) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  Program& sky = programs_.Use({ProgramKind::Screen, screen_feature::kSky});
  glUniformMatrix4fv(sky["uInverseViewProjection"], 1, GL_FALSE, glm::value_ptr(inverseViewProjection));
  glUniform3fv(sky["uZenith"], 1, glm::value_ptr(zenith));
  glUniform3fv(sky["uHorizon"], 1, glm::value_ptr(horizon));
  glUniform3fv(sky["uGround"], 1, glm::value_ptr(ground));
  glUniform3fv(sky["uSunDirection"], 1, glm::value_ptr(sunDir));
  glUniform3fv(sky["uSunColor"], 1, glm::value_ptr(sunColor));
  DrawFullScreen();
}

void BackgroundPass::DrawSky(const RenderFrame& f, const Material& m) {
  // A procedural sky: a thicker atmosphere scatters more, whitening the horizon and dimming
  // the zenith's blue; the sun low on the horizon reddens and darkens it all.
  const float thickness = std::clamp(m.GetFloat("_AtmosphereThickness", 1.f), 0.f, 5.f);
  const float exposure = m.GetFloat("_Exposure", 1.3f);
  const Vec3 tint = m.HasProperty("_SkyTint") ? Vec3(m.GetColor("_SkyTint")) : Vec3(0.5f);
  const Vec3 groundColor =
      m.HasProperty("_GroundColor") ? Vec3(m.GetColor("_GroundColor")) : Vec3(0.37f, 0.35f, 0.34f);
  // The direction is the way the light travels, so its negated y is the sun's height, positive
  // above the horizon.
  const float sunHeight = -f.sunDirection.y;
  // A sun on the horizon gives 0.25, a height of 0.25 or more gives full day, and below about
  // -0.07 the floor of 0.05 holds.
  const float day = std::clamp(sunHeight * 3.f + 0.25f, 0.05f, 1.f);
  // The default tint of 0.5 doubles to 1 and leaves the blue unchanged.
  const Vec3 blue = Vec3(0.18f, 0.38f, 0.85f) * (tint * 2.f);
  const Vec3 zenith =
      glm::mix(blue, Vec3(0.6f, 0.65f, 0.75f), std::min(thickness * 0.15f, 0.8f)) * exposure * 0.6f * day;
  // The share of white is 0.4 at thickness 0, 0.7 at 1 and complete from 2 upwards.
  Vec3 horizon = glm::mix(blue, Vec3(0.95f, 0.93f, 0.90f), std::min(0.4f + thickness * 0.3f, 1.f)) *
                 exposure * 0.65f * day;
  // The share of red starts at 0 for a height of 0.3, so nothing jumps at the threshold; it is 0.5
  // at 0.15 and stops at 0.7 from 0.09 down.
  if (sunHeight < 0.3f)
    horizon = glm::mix(horizon, Vec3(0.95f, 0.55f, 0.3f) * day * exposure * 0.7f,
                       std::clamp(1.f - sunHeight / 0.3f, 0.f, 0.7f));
  const Vec3 sunColor = f.lights.empty() ? Vec3(1.f) : f.lights[0].color;
  DrawScreen(glm::inverse(f.projection * f.view), zenith, horizon, groundColor * exposure * 0.5f * day,
             f.sunDirection, sunColor);
}

}  // namespace platform::gles
