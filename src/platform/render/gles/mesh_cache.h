#pragma once
// Meshes uploaded as interleaved vertices and 32-bit indices until they change (their version)
// or go; a skinned renderer's blend shapes are applied on the CPU into its own upload, kept
// while its weights hold.
#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/gles/gl_names.h"
#include "platform/render/render_frame.h"

namespace platform::gles {

struct GpuMesh {
  std::weak_ptr<Mesh> mesh;
  uint64_t version = 0;
  std::vector<float> weights;  // blended meshes only
  GlVertexArray vao;
  GlBuffer vbo, ibo;
  std::vector<std::pair<size_t, GLsizei>> submeshes;  // byte offset, index count
  std::vector<int> windings;                          // ClosedWinding of each submesh
  Bounds bounds;                                      // of the uploaded positions
  int unused = 0;

  // Whether the draw's submesh has triangles to draw.
  bool Has(size_t submesh) const { return submesh < submeshes.size() && submeshes[submesh].second > 0; }
  // Binds the vertex array and draws the submesh's triangles.
  void Draw(size_t submesh) const;
};

class MeshCache {
 public:
  // The uploaded vertices of a draw: the mesh's own, or its blend shapes applied.
  GpuMesh& For(const MeshDraw& d);
  // Drops uploads whose mesh is gone or that were not drawn for a while.
  void Sweep();
  int uploads() const { return uploads_; }

 private:
  void Upload(GpuMesh& g, const Mesh& m, const std::vector<Vec3>& positions,
              const std::vector<Vec3>& normals);
  std::map<const Mesh*, GpuMesh> meshes_;
  std::map<uint64_t, GpuMesh> blended_;
  int uploads_ = 0;
};

}  // namespace platform::gles
