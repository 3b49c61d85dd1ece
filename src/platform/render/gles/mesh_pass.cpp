/*
 * Draws meshes with the program variant that suits each one, setting as little GL state as it can.
 * Begin must come first: it stores the frame and lighting that the later calls read and raises the
 * stamp that makes each program's shared uniforms stale. Draw then fetches the uploaded mesh, sets
 * culling, gets the program through MeshProgram and adds the uniforms of the single draw.
 * DrawCatcher wraps Draw in a scissor rectangle. EndCulling returns to drawing both sides.
 */
#include "platform/render/gles/mesh_pass.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gles/mesh_cache.h"
#include "platform/render/gles/program_cache.h"
#include "platform/render/gles/texture_cache.h"
#include "platform/render/shadow_reach.h"

namespace platform::gles {

MeshPass::MeshPass(ProgramCache& programs, TextureCache& textures, MeshCache& meshes)
    : programs_(programs), textures_(textures), meshes_(meshes) {}

// The frame and the light list are kept by pointer, so both must outlive the pass.
void MeshPass::Begin(const RenderFrame& f, const Lighting& l, GLuint shadowMap, int shadowSize) {
  frame_ = &f;
  lighting_ = l;
  // Past this line, shadows being on implies a shadow light index of at least 0, which
  // ContentFeatures relies on when it shifts by that index.
  lighting_.shadows = l.shadows && f.shadow.enabled && f.shadow.light >= 0;
  lightCount_ = std::min(static_cast<int>(l.lights->size()), RenderFrame::kMaxLights);
  shadowSize_ = shadowSize;
  // Programs start at stamp -1 and passes count from 1, so a new program is always filled on its
  // first use.
  ++stamp_;
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glActiveTexture(GL_TEXTURE0);
}

// Uniform values belong to the program object and survive a switch to another program, so setting
// the shared ones once per pass is enough. Use has already made the program current, which the
// glUniform calls need.
Program& MeshPass::MeshProgram(uint32_t features) {
  Program& p = programs_.Use({ProgramKind::Mesh, features});
  if (p.stamp == stamp_) return p;
  p.stamp = stamp_;
  const RenderFrame& f = *frame_;
  const Mat4 vp = f.projection * f.view;
  glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, glm::value_ptr(vp));
  if (features & mesh_feature::kLit) {
    glUniform3fv(p["uCameraPosition"], 1, glm::value_ptr(f.cameraPosition));
    glUniform3fv(p["uAmbient"], 1, glm::value_ptr(lighting_.ambient));
    glUniform3fv(p["uGroundLight"], 1, glm::value_ptr(lighting_.ground));
    const int n = lightCount_;
    Vec3 dirs[RenderFrame::kMaxLights], colors[RenderFrame::kMaxLights];
    for (int i = 0; i < n; ++i) {
      dirs[i] = (*lighting_.lights)[static_cast<size_t>(i)].direction;
      colors[i] = (*lighting_.lights)[static_cast<size_t>(i)].color;
    }
    // With no lights the arrays hold nothing set, so nothing is uploaded.
    if (n > 0) {
      glUniform3fv(p["uLightDirection"], n, glm::value_ptr(dirs[0]));
      glUniform3fv(p["uLightColor"], n, glm::value_ptr(colors[0]));
    }
  }
  if (features & mesh_feature::kShadow) {
    glUniformMatrix4fv(p["uLightViewProjection"], 1, GL_FALSE, glm::value_ptr(f.shadow.lightViewProjection));
    glUniform1f(p["uShadowStrength"], f.shadow.strength);
    glUniform1f(p["uShadowTexel"], 1.f / static_cast<float>(shadowSize_));
    glUniform1f(p["uShadowBias"], f.shadow.bias);
    glUniform1f(p["uNormalBias"], f.shadow.normalBias);
  }
  return p;
}

// The variant a content mesh needs: unlit; lit by the lights of its mask; with the shadow when
// it receives it and the shadowed light is one of them; its textures only when it has them.
uint32_t MeshPass::ContentFeatures(const MeshDraw& d, const Material& m) const {
  using namespace mesh_feature;
  uint32_t features = m.mainTexture() ? kMainTexture : 0u;
  if (m.alphaMode == AlphaMode::Mask) features |= kAlphaMask;
  // A black emission colour also leaves out the emission map.
  if (m.HasProperty("_EmissionColor") && Vec3(m.GetColor("_EmissionColor")) != Vec3(0.f)) {
    features |= kEmission;
    if (m.GetTexture("_EmissionMap")) features |= kEmissionMap;
  }
  // Unlit materials stop here, with only the main texture, alpha mask and emission bits possible.
  if (m.shader == ShaderKind::Unlit) return features;
  if (m.GetTexture("_MetallicRoughnessMap")) features |= kMetalRoughMap;
  if (m.GetTexture("_BumpMap") && d.mesh->tangents.size() == d.mesh->positions.size()) features |= kNormalMap;
  // Keeps the mask bits of lights that exist. With two lights and mask 0b0110, 0b0110 & 0b0011
  // leaves 0b0010, so only light 1 is used and bit 9 is set.
  const uint32_t lights = d.lightMask & ((1u << lightCount_) - 1u) & 0xFu;
  features |= kLit | (lights << kLightShift);
  if (m.GetTexture("_OcclusionMap")) features |= kOcclusionMap;
  if (m.GetFloat("_Transmission", 0.f) > 0.f) features |= kTransmission;
  // A rough dielectric (render, lawn, cloth) shows no highlight: its variant skips the
  // specular terms, most of a lit pixel's cost on a software rasteriser.
  if (m.GetFloat("_Metallic", 0.f) <= 0.f && m.GetFloat("_Glossiness", 0.5f) <= 0.f &&
      !(features & kMetalRoughMap))
    features |= kMatte;
  // The shift is reached only when the pass has shadows. Shadow light 1 with lights 0b0010 passes
  // the test and stores 1 in bits 12 to 13; if the draw's mask leaves that light out, it gets no
  // shadow.
  const int shadowLight = frame_->shadow.light;
  if (lighting_.shadows && d.receiveShadows && ((lights >> shadowLight) & 1u))
    features |= kShadow | (static_cast<uint32_t>(shadowLight) << kShadowLightShift);
  return features;
}

// Binds a material's texture slot to a unit and sets its coordinates' transform and set.
void MeshPass::BindSlot(Program& p, const Material& m, const char* slot, int unit, const char* uv,
                        const char* set) {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, textures_.Get(m.GetTexture(slot)));
  const TextureMapping t = m.GetMapping(slot);
  // The columns are m0, m1 and the offset m2, so (u, v, 1) becomes m0 * u + m1 * v + m2.
  const glm::mat3 matrix(Vec3(t.m0, 0.f), Vec3(t.m1, 0.f), Vec3(t.m2, 1.f));
  glUniformMatrix3fv(p[uv], 1, GL_FALSE, glm::value_ptr(matrix));
  glUniform1f(p[set], t.uvSet == 1 ? 1.f : 0.f);
}

// The last state is remembered to skip repeated GL calls. All culling changes in the pass must go
// through here, or the remembered value no longer matches GL.
void MeshPass::SetCulling(GLenum frontFace) {
  if (frontFace == culling_) return;
  if (!frontFace)
    glDisable(GL_CULL_FACE);
  else {
    if (!culling_) glEnable(GL_CULL_FACE);
    glFrontFace(frontFace);
  }
  culling_ = frontFace;
}
// An opaque closed surface hides its own back faces: they are culled. The view, projection
// and model together may mirror, which turns the winding the camera sees.
GLenum MeshPass::FrontFaceOf(const MeshDraw& d, const GpuMesh& g, uint32_t features) const {
  if ((features & mesh_feature::kCatcher) || d.material->alphaMode != AlphaMode::Opaque) return 0;
  const int winding = g.windings[d.submesh];
  if (!winding) return 0;
  const RenderFrame& f = *frame_;
  // A zero determinant means the transform flattens the mesh, so no winding can be relied on and
  // both sides are drawn.
  const float det = glm::determinant(f.projection * f.view * d.model);
  if (!(det != 0.f)) return 0;
  // With winding 1, a determinant of -2 gives GL_CCW; mirroring the model on one axis turns it
  // into +2 and gives GL_CW.
  return (det > 0.f) == (winding > 0) ? GL_CW : GL_CCW;
}

void MeshPass::Draw(const MeshDraw& d, uint32_t features, float catcherStrength) {
  GpuMesh& g = meshes_.For(d);
  // This check has to come before FrontFaceOf, which indexes the windings by submesh without a
  // test of its own.
  if (!g.Has(d.submesh)) return;
  const Material& m = *d.material;
  SetCulling(FrontFaceOf(d, g, features));
  Program& p = MeshProgram(features);
  glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(d.model));
  if (features & (mesh_feature::kLit | mesh_feature::kShadow)) {
    // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched by 2
    // along x scales normal x by 0.5.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
  }
  if (features & mesh_feature::kCatcher) {
    // Replaces the frame's strength that MeshProgram may have just set. Catcher variants have
    // their own key, so content programs keep theirs. The shadow light must be a valid index into
    // the pass's lights.
    glUniform1f(p["uShadowStrength"], catcherStrength);
    const RenderFrame& f = *frame_;
    const LightDraw& sun = (*lighting_.lights)[static_cast<size_t>(f.shadow.light)];
    glUniform3fv(p["uCameraPosition"], 1, glm::value_ptr(f.cameraPosition));
    glUniform3fv(p["uShadeSun"], 1, glm::value_ptr(sun.color));
    glUniform3fv(p["uShadeDirection"], 1, glm::value_ptr(sun.direction));
    glUniform3fv(p["uShadeSky"], 1, glm::value_ptr(lighting_.ambient));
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
      // Roughness is the complement of glossiness: 0.8 gives 0.2, and values outside 0 to 1 are
      // clamped.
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
    // BindSlot leaves its own unit active, so unit 0 is selected again for code that binds without
    // choosing one.
    glActiveTexture(GL_TEXTURE0);
  }
  g.Draw(d.submesh);
}

// A catcher only where the shadow map's box meets it: elsewhere it would multiply by one.
void MeshPass::DrawCatcher(const MeshDraw& d, float strength) {
  const RenderFrame& f = *frame_;
  // The bounds are those of the uploaded positions, blend shapes included, and are moved to world
  // space by the model matrix. Draw asks for the same entry again and finds it up to date.
  const GpuMesh& g = meshes_.For(d);
  const PixelBox reach =
      ShadowReachOnScreen(f.projection * f.view, f.shadow.lightViewProjection, f.shadow.normalBias,
                          TransformBounds(g.bounds, d.model), f.width, f.height);
  if (reach.empty()) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(reach.x, reach.y, reach.width, reach.height);
  Draw(d, mesh_feature::kCatcher | mesh_feature::kShadow, strength);
  // Left on, the scissor would clip whatever is drawn next.
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform::gles
