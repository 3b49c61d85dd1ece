/*
 * Turns the mesh of a draw into a vertex array and buffers that stay on the GPU between frames.
 * For finds the entry, by mesh address or by renderer id when blend weights are given, and calls
 * Upload when the mesh object, its version or the weights differ. It also resets the entry's age,
 * which Sweep raises, so entries still being drawn survive.
 */
#include "platform/render/gles/mesh_cache.h"

#include <limits>
#include <span>

#include "platform/render/gles/closed_surface.h"

namespace platform::gles {

namespace {

constexpr int kVertexFloats = 18;  // position 3, normal 3, uv 2, colour 4, uv2 2, tangent 4

// Stored normals count only when there is one per position. Otherwise they are computed on a copy,
// which leaves the shared mesh and its version untouched.
std::vector<Vec3> NormalsOf(const Mesh& m) {
  if (m.normals.size() == m.positions.size()) return m.normals;
  Mesh copy = m;
  copy.RecalculateNormals();
  return copy.normals;
}

// With For resetting the count to 0, an entry outlives two sweeps without a draw (1, 2) and goes
// on the third (3 > 2).
template <typename Map>
void SweepMap(Map& map) {
  for (auto it = map.begin(); it != map.end();)
    if (it->second.mesh.expired() || ++it->second.unused > 2)
      it = map.erase(it);
    else
      ++it;
}

}  // namespace

// The submesh must have passed Has, as the index is not checked here. The last argument is a byte
// offset into the index buffer that the vertex array remembers.
void GpuMesh::Draw(size_t submesh) const {
  glBindVertexArray(vao.get());
  glDrawElements(GL_TRIANGLES, submeshes[submesh].second, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(submeshes[submesh].first));
}

void MeshCache::Upload(GpuMesh& g, const Mesh& m, const std::vector<Vec3>& positions,
                       const std::vector<Vec3>& normals) {
  ++uploads_;
  if (!g.vao) {
    g.vao = MakeVertexArray();
    g.vbo = MakeBuffer();
    g.ibo = MakeBuffer();
  }
  // lowest() and not min(), which for floats is the smallest positive value and would spoil bounds
  // that are wholly negative.
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Centre and half size: x from -1 to 3 gives centre 1 and half size 2.
  g.bounds = positions.empty() ? Bounds{} : Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  std::vector<float> v;
  v.reserve(positions.size() * kVertexFloats);
  for (size_t i = 0; i < positions.size(); ++i) {
    // Attributes shorter than the positions are filled with defaults, so each vertex keeps its 18
    // floats.
    const Vec3 n = i < normals.size() ? normals[i] : math::kUp;
    const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0.f);
    const Vec4 c = i < m.colors.size() ? m.colors[i] : Vec4(1.f);
    const Vec2 uv2 = i < m.uvs2.size() ? m.uvs2[i] : Vec2(0.f);
    const Vec4 t = i < m.tangents.size() ? m.tangents[i] : Vec4(1.f, 0.f, 0.f, 1.f);
    v.insert(v.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y,
                       c.z, c.w, uv2.x, uv2.y, t.x, t.y, t.z, t.w});
  }
  std::vector<uint32_t> indices;
  g.submeshes.clear();
  g.windings.clear();
  const auto count = static_cast<uint32_t>(positions.size());
  // A triangle with an index past the last vertex is dropped whole, and one or two left-over
  // indices are ignored. A submesh left empty still gets its entry, so submesh numbers keep
  // matching the draw's.
  for (const auto& sub : m.submeshes) {
    const size_t start = indices.size();
    for (size_t i = 0; i + 2 < sub.size(); i += 3)
      if (sub[i] < count && sub[i + 1] < count && sub[i + 2] < count)
        indices.insert(indices.end(), {sub[i], sub[i + 1], sub[i + 2]});
    g.submeshes.emplace_back(start * sizeof(uint32_t), static_cast<GLsizei>(indices.size() - start));
    g.windings.push_back(ClosedWinding(positions, std::span(indices).subspan(start)));
  }
  // The vertex array is bound first because it records the index buffer binding; it is unbound at
  // the end so that later bindings cannot change it.
  glBindVertexArray(g.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = kVertexFloats * sizeof(float);
  const std::pair<GLint, int> layout[] = {{3, 0}, {3, 3}, {2, 6}, {4, 8}, {2, 12}, {4, 14}};
  for (GLuint a = 0; a < 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, layout[a].first, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<size_t>(layout[a].second) * sizeof(float)));
  }
  glBindVertexArray(0);
}

GpuMesh& MeshCache::For(const MeshDraw& d) {
  const Mesh& m = *d.mesh;
  if (d.blendWeights.empty()) {
    GpuMesh& g = meshes_[&m];
    g.unused = 0;
    // The address alone is not enough: a new mesh may sit where a freed one was, and the weak
    // pointer tells them apart.
    if (!g.vao || g.mesh.lock() != d.mesh || g.version != m.version) {
      g.mesh = d.mesh;
      g.version = m.version;
      Upload(g, m, m.positions, NormalsOf(m));
    }
    return g;
  }
  GpuMesh& g = blended_[d.rendererId];
  g.unused = 0;
  if (g.vao && g.mesh.lock() == d.mesh && g.version == m.version && g.weights == d.blendWeights) return g;
  g.mesh = d.mesh;
  g.version = m.version;
  g.weights = d.blendWeights;
  std::vector<Vec3> p = m.positions, n = NormalsOf(m);
  bool normalsMoved = false;
  for (size_t s = 0; s < m.blendShapes.size() && s < d.blendWeights.size(); ++s) {
    // Weights are percentages: 50 adds half of each delta.
    const float w = d.blendWeights[s] / 100.f;
    if (w == 0.f) continue;
    const BlendShape& b = m.blendShapes[s];
    for (size_t i = 0; i < p.size() && i < b.deltaPositions.size(); ++i) p[i] += b.deltaPositions[i] * w;
    for (size_t i = 0; i < n.size() && i < b.deltaNormals.size(); ++i) n[i] += b.deltaNormals[i] * w;
    normalsMoved = normalsMoved || !b.deltaNormals.empty();
  }
  if (normalsMoved)
    for (auto& v : n) v = glm::length(v) > 1e-12f ? glm::normalize(v) : math::kUp;
  Upload(g, m, p, n);
  return g;
}

void MeshCache::Sweep() {
  SweepMap(meshes_);
  SweepMap(blended_);
}

}  // namespace platform::gles
