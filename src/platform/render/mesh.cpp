/*
 * Works out boxes, normals and tangents from a mesh's raw arrays and finds a blend shape by name.
 * The two Recalculate methods sum a contribution per triangle into its three vertices, then
 * normalise per vertex and call Touch so that a backend sees a new version. Tangents are built
 * across the stored normals, so the normals must be up to date first.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <limits>

namespace platform {

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the signs of x, y and z: i = 5 gives (+, -, +).
    const Vec3 corner =
        local.center + local.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    // The transformed w is dropped without a divide, so m has to be affine.
    const Vec3 w = Vec3(m * Vec4(corner, 1.f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds Mesh::ComputeBounds() const {
  if (positions.empty()) return {};
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const auto& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0.f));
  for (const auto& sub : submeshes)
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
      if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
      // Left unnormalised, its length is twice the triangle's area, so larger triangles pull a
      // shared normal harder.
      const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  for (auto& n : normals) {
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : math::kUp;
  }
  Touch();
}

void Mesh::RecalculateTangents() {
  const size_t n = positions.size();
  std::vector<Vec3> tan(n, Vec3(0.f)), bit(n, Vec3(0.f));
  if (uvs.size() == n)
    for (const auto& sub : submeshes)
      for (size_t i = 0; i + 2 < sub.size(); i += 3) {
        const uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        const Vec3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
        const Vec2 d1 = uvs[b] - uvs[a], d2 = uvs[c] - uvs[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) continue;
        // Weighted by the triangle's UV area, as the sum of unnormalised directions.
        const float r = det > 0.f ? 1.f : -1.f;
        const Vec3 t = (e1 * d2.y - e2 * d1.y) * r, s = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t k : {a, b, c}) {
          tan[k] += t;
          bit[k] += s;
        }
      }
  // This value stays where the loop below finds neither a UV gradient nor a usable normal.
  tangents.assign(n, Vec4(1.f, 0.f, 0.f, 1.f));
  for (size_t i = 0; i < n; ++i) {
    const Vec3 nor = i < normals.size() ? normals[i] : math::kUp;
    Vec3 t = tan[i] - nor * glm::dot(nor, tan[i]);
    if (glm::length(t) < 1e-12f) {
      // No UV gradient here: any direction across the normal will do.
      t = glm::cross(nor, std::abs(nor.y) < 0.99f ? math::kUp : Vec3(1.f, 0.f, 0.f));
      if (glm::length(t) < 1e-12f) continue;
    }
    t = glm::normalize(t);
    // Mirrored UVs give -1: with normal +z, tangent -x and summed bitangent +y, cross(nor, t) is
    // -y.
    const float w = glm::dot(glm::cross(nor, t), bit[i]) < 0.f ? -1.f : 1.f;
    tangents[i] = Vec4(t, w);
  }
  Touch();
}

// Names must match exactly; the first of several duplicates wins, and -1 means none.
int Mesh::BlendShapeIndex(const std::string& n) const {
  for (size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == n) return static_cast<int>(i);
  return -1;
}

}  // namespace platform
