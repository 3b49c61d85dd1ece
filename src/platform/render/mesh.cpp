#include "platform/render/mesh.h"

#include <limits>

namespace platform {

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner =
        local.center + local.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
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

int Mesh::BlendShapeIndex(const std::string& n) const {
  for (size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == n) return static_cast<int>(i);
  return -1;
}

}  // namespace platform
