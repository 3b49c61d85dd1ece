#pragma once
// Triangle mesh data: one submesh per material slot, optional blend shapes (morph targets).
// Texture coordinates follow the renderer's convention: v = 0 is the bottom row of a picture.
// `version` grows on every change so that a backend re-uploads only what changed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {

struct BlendShape {
  std::string name;
  std::vector<Vec3> deltaPositions;
  std::vector<Vec3> deltaNormals;  // may be empty
};

struct Bounds {
  Vec3 center{0.f};
  Vec3 extents{0.f};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.f; }
};

// The axis-aligned box around a box moved by a transform.
Bounds TransformBounds(const Bounds& local, const Mat4& transform);

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Vec2> uvs2;      // a second set (light or detail maps); may be empty
  std::vector<Vec4> colors;    // per vertex, multiplied into the base colour; may be empty
  std::vector<Vec4> tangents;  // xyz along +u, w = +-1: bitangent = w * cross(normal, tangent)
  std::vector<std::vector<uint32_t>> submeshes;  // triangle indices per material slot
  std::vector<BlendShape> blendShapes;
  uint64_t version = 1;

  void Touch() { ++version; }
  Bounds ComputeBounds() const;
  // Normals from the triangles, for meshes authored without them.
  void RecalculateNormals();
  // Tangents from the triangles and the first UV set, for normal maps authored without them.
  void RecalculateTangents();
  int BlendShapeIndex(const std::string& name) const;
};

}  // namespace platform
