#pragma once
// Meshes through the mesh program variants: the variant each draw needs (lights, shadow,
// material maps), the uniforms its pass shares set once per program and pass, a material's
// slots bound, the back faces of closed opaque surfaces culled, and shadow catchers drawn only
// where the shadow can reach.
#include <GLES3/gl3.h>

#include <vector>

#include "platform/render/render_frame.h"

namespace platform::gles {

class MeshCache;
class ProgramCache;
class TextureCache;
struct GpuMesh;
struct Program;

struct Lighting {
  const std::vector<LightDraw>* lights;
  Vec3 ambient;
  bool shadows;
  Vec3 ground;  // the light thrown back up by the ground
};

class MeshPass {
 public:
  MeshPass(ProgramCache& programs, TextureCache& textures, MeshCache& meshes);
  // Starts a pass of the frame with its lighting; the shadow map is bound to its unit.
  void Begin(const RenderFrame& f, const Lighting& l, GLuint shadowMap, int shadowSize);
  // Whether the pass samples the shadow map.
  bool shadows() const { return lighting_.shadows; }
  // The variant a content mesh needs.
  uint32_t ContentFeatures(const MeshDraw& d, const Material& m) const;
  void Draw(const MeshDraw& d, uint32_t features, float catcherStrength = 0.f);
  void Draw(const MeshDraw& d) { Draw(d, ContentFeatures(d, *d.material)); }
  void DrawCatcher(const MeshDraw& d, float strength);
  // Both sides drawn again (before anything that is not a mesh).
  void EndCulling() { SetCulling(0); }

 private:
  Program& MeshProgram(uint32_t features);
  void BindSlot(Program& p, const Material& m, const char* slot, int unit, const char* uv, const char* set);
  void SetCulling(GLenum frontFace);
  GLenum FrontFaceOf(const MeshDraw& d, const GpuMesh& g, uint32_t features) const;

  ProgramCache& programs_;
  TextureCache& textures_;
  MeshCache& meshes_;
  const RenderFrame* frame_ = nullptr;
  Lighting lighting_{nullptr, Vec3(0.f), false, Vec3(0.f)};
  int lightCount_ = 0;
  int stamp_ = 0;
  int shadowSize_ = 0;
  GLenum culling_ = 0;  // 0: both sides drawn; else the window winding of the faces turned to the camera
};

}  // namespace platform::gles
