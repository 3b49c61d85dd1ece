/*
 * Hands out linked programs by packed key, compiling on the first request and remembering which
 * one is current. Callers can set uniforms straight after Use, since the returned program is
 * bound. Code that binds a program by other means must call Forget, or Use may skip a binding it
 * needs.
 */
#include "platform/render/gles/program_cache.h"

#include <string>
#include <utility>

#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/shaders.h"

namespace platform::gles {

Program& ProgramCache::Use(const ProgramKey& key) {
  // References to map values survive rehashing, so earlier results stay valid as variants are
  // added.
  auto [it, added] = programs_.try_emplace(key.packed());
  Program& p = it->second;
  if (added) {
    const char* vs = shaders::kMeshVertex;
    const char* fs = shaders::kMeshFragment;
    switch (key.kind) {
      case ProgramKind::Mesh:
        break;
      case ProgramKind::Depth:
        vs = shaders::kDepthVertex;
        fs = shaders::kDepthFragment;
        break;
      case ProgramKind::Screen:
        vs = shaders::kScreenVertex;
        fs = shaders::kScreenFragment;
        break;
      case ProgramKind::Sprite:
        vs = shaders::kSpriteVertex;
        fs = shaders::kSpriteFragment;
        break;
    }
    const std::string preamble = VariantPreamble(key);
    try {
      p.id = GlProgram(LinkProgram(VariantName(key), preamble + vs, preamble + fs));
    } catch (...) {
      // Without this, a failed build would leave an entry with no program, and the next Use would
      // take it as built.
      programs_.erase(it);
      throw;
    }
    // Texture units are fixed per sampler: main texture 0, occlusion 1, shadow map 2.
    glUseProgram(p.id.get());
    current_ = p.id.get();
    // Samplers the variant lacks report location -1 and are skipped.
    for (const auto& [sampler, unit] : {std::pair{"uMainTex", 0},
                                        {"uOcclusionTex", 1},
                                        {"uShadowMap", 2},
                                        {"uMetalRoughTex", 3},
                                        {"uNormalTex", 4},
                                        {"uEmissionTex", 5},
                                        {"uImage", 0},
                                        {"uTex", 0}})
      if (const GLint at = p[sampler]; at >= 0) glUniform1i(at, unit);
  }
  if (current_ != p.id.get()) {
    glUseProgram(p.id.get());
    current_ = p.id.get();
  }
  return p;
}

}  // namespace platform::gles
