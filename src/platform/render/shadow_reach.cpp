/*
 * Finds the pixel rectangle in which a shadow map can affect a receiver's box. The map's volume
 * and the receiver's box are each cut by the other's planes and by the camera's near plane, and
 * the remaining vertices are projected to the screen. The margins round outward, so the rectangle
 * may be too large by a little; it has no area when the common part lies outside the view.
 */
#include "platform/render/shadow_reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

using Plane = Vec4;  // inside where dot(plane, (p, 1)) >= 0
using Polygon = std::vector<Vec3>;

// GLM stores columns first, so a row is gathered across them. Its dot product with (p, 1) is clip
// coordinate i of p.
Vec4 Row(const Mat4& m, int i) {
  return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
}
float Side(const Plane& plane, const Vec3& p) {
  return glm::dot(plane, Vec4(p, 1.f));
}

// Cuts a convex polygon, walking its edges: inside vertices stay, and an edge that changes sides
// adds its crossing point. With da = 1 and db = -3 that point lies a quarter of the way from a to
// b. The divisor cannot be zero, as the signs differ.
Polygon Clip(const Polygon& in, const Plane& plane) {
  Polygon out;
  for (size_t i = 0; i < in.size(); ++i) {
    const Vec3& a = in[i];
    const Vec3& b = in[(i + 1) % in.size()];
    const float da = Side(plane, a), db = Side(plane, b);
    if (da >= 0.f) out.push_back(a);
    if ((da >= 0.f) != (db >= 0.f)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// Corner numbers in order around each face. The face 0, 1, 3, 2 runs round the low z side; 0, 1,
// 2, 3 would cross itself and clip wrongly.
constexpr std::array<std::array<int, 4>, 6> kFaces{
    {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}}};

// Corner i of a box: bit 0 picks x, bit 1 y, bit 2 z.
std::array<Vec3, 8> Corners(const Vec3& lo, const Vec3& hi) {
  std::array<Vec3, 8> c;
  for (int i = 0; i < 8; ++i) c[i] = Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  return c;
}

// The faces of one solid cut by the planes of the other (and the near plane) leave every vertex
// of the two solids' common part.
void CollectCut(const std::array<Vec3, 8>& corners, const std::vector<Plane>& planes,
                std::vector<Vec3>& out) {
  // Vertices shared by faces turn up several times, which does not matter because only their
  // minimum and maximum are used.
  for (const auto& face : kFaces) {
    Polygon p{corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
    for (const Plane& plane : planes) {
      p = Clip(p, plane);
      if (p.empty()) break;
    }
    out.insert(out.end(), p.begin(), p.end());
  }
}

}  // namespace

PixelBox ShadowReachOnScreen(const Mat4& viewProjection, const Mat4& lightViewProjection, float normalBias,
                             const Bounds& receiver, int width, int height) {
  // The map's box in its clip space, grown by what the normal offset can move a point.
  const Vec4 r[4] = {Row(lightViewProjection, 0), Row(lightViewProjection, 1), Row(lightViewProjection, 2),
                     Row(lightViewProjection, 3)};
  std::vector<Plane> lightPlanes;
  float grow[3];
  for (int a = 0; a < 3; ++a) {
    // The row's length is how far the clip coordinate moves per unit of world distance, so it
    // converts the offset. A length of 0.5 and an offset of 0.01 give 1.0051, rounding margin
    // included.
    grow[a] = 1.f + std::abs(normalBias) * glm::length(Vec3(r[a])) + 1e-4f;
    // Two planes per axis, together saying that the coordinate lies between -grow and +grow times
    // w.
    lightPlanes.push_back(r[3] * grow[a] - r[a]);
    lightPlanes.push_back(r[3] * grow[a] + r[a]);
  }
  // A flat receiver gets a little thickness, so rounding cannot make it miss the map's volume.
  const Vec3 lo = receiver.min() - Vec3(1e-3f), hi = receiver.max() + Vec3(1e-3f);
  std::vector<Plane> boxPlanes{{1.f, 0.f, 0.f, -lo.x}, {-1.f, 0.f, 0.f, hi.x}, {0.f, 1.f, 0.f, -lo.y},
                               {0.f, -1.f, 0.f, hi.y}, {0.f, 0.f, 1.f, -lo.z}, {0.f, 0.f, -1.f, hi.z}};
  // Clip z + w >= 0, the near side under OpenGL's depth range. Cutting here, before projection,
  // removes points behind the camera, whose division by w would mirror them.
  const Plane nearPlane = Row(viewProjection, 2) + Row(viewProjection, 3);
  lightPlanes.push_back(nearPlane);
  boxPlanes.push_back(nearPlane);

  std::array<Vec3, 8> lightCorners;
  const Mat4 inverse = glm::inverse(lightViewProjection);
  for (int i = 0; i < 8; ++i) {
    // Numbered like Corners, with bits for x, y and z, so kFaces fits this solid as well.
    const Vec4 ndc(i & 1 ? grow[0] : -grow[0], i & 2 ? grow[1] : -grow[1], i & 4 ? grow[2] : -grow[2], 1.f);
    const Vec4 w = inverse * ndc;
    lightCorners[i] = Vec3(w) / w.w;
  }
  std::vector<Vec3> points;
  CollectCut(lightCorners, boxPlanes, points);
  CollectCut(Corners(lo, hi), lightPlanes, points);

  Vec2 pmin(std::numeric_limits<float>::max()), pmax(std::numeric_limits<float>::lowest());
  for (const Vec3& p : points) {
    const Vec4 c = viewProjection * Vec4(p, 1.f);
    if (c.w <= 0.f) continue;
    // Maps -1..1 to pixels: 0 at a width of 1920 becomes 960. Y grows upward from the bottom edge.
    const Vec2 px =
        (Vec2(c) / c.w * 0.5f + 0.5f) * Vec2(static_cast<float>(width), static_cast<float>(height));
    pmin = glm::min(pmin, px);
    pmax = glm::max(pmax, px);
  }
  PixelBox box;
  // The limits are still crossed when no point was taken, so the default box is returned.
  if (pmin.x > pmax.x) return box;
  const auto clampX = [&](float v) {
    return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(width)));
  };
  const auto clampY = [&](float v) {
    return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(height)));
  };
  // One pixel of margin on each side, then clamped to the screen: x from 10.4 to 20.2 gives a
  // start of 9 and a width of 13. A range wholly beyond one edge collapses to width 0.
  box.x = clampX(std::floor(pmin.x) - 1.f);
  box.y = clampY(std::floor(pmin.y) - 1.f);
  box.width = clampX(std::ceil(pmax.x) + 1.f) - box.x;
  box.height = clampY(std::ceil(pmax.y) + 1.f) - box.y;
  return box;
}

}  // namespace platform
