#include "platform/render/gles/closed_surface.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace platform::gles {

namespace {

// Positions closer than this (metres, or the model's units) are one vertex.
constexpr float kWeld = 1e-5f;

struct CellKey {
  int64_t x, y, z;
  bool operator==(const CellKey&) const = default;
};
struct CellHash {
  size_t operator()(const CellKey& k) const {
    const auto u = [](int64_t v) { return static_cast<uint64_t>(v); };
    return static_cast<size_t>(u(k.x) * 73856093u ^ u(k.y) * 19349663u ^ u(k.z) * 83492791u);
  }
};

// Beyond this many weld cells from the origin a position is not welded (and the surface is
// taken as open), so that the rounding stays within a 64-bit integer.
constexpr float kFarthest = 1e15f;

}  // namespace

int ClosedWinding(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
  if (indices.empty() || indices.size() % 3 != 0) return 0;
  std::unordered_map<CellKey, uint32_t, CellHash> welded;
  std::vector<uint32_t> id(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vec3 q = positions[i] / kWeld;
    if (!(std::abs(q.x) < kFarthest && std::abs(q.y) < kFarthest && std::abs(q.z) < kFarthest)) return 0;
    const CellKey key{std::llround(q.x), std::llround(q.y), std::llround(q.z)};
    id[i] = welded.try_emplace(key, static_cast<uint32_t>(welded.size())).first->second;
  }
  // Each directed edge once; its reverse exactly once.
  std::unordered_map<uint64_t, int> edges;
  edges.reserve(indices.size());
  const auto key = [](uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; };
  double volume = 0.0;
  for (size_t t = 0; t < indices.size(); t += 3) {
    uint32_t v[3];
    for (int k = 0; k < 3; ++k) {
      if (indices[t + k] >= positions.size()) return 0;
      v[k] = id[indices[t + k]];
    }
    if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) return 0;
    for (int k = 0; k < 3; ++k)
      if (++edges[key(v[k], v[(k + 1) % 3])] > 1) return 0;
    const Vec3 &a = positions[indices[t]], &b = positions[indices[t + 1]], &c = positions[indices[t + 2]];
    volume += static_cast<double>(glm::dot(a, glm::cross(b, c)));
  }
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find(key(static_cast<uint32_t>(edge), static_cast<uint32_t>(edge >> 32)));
    if (reverse == edges.end()) return 0;
  }
  if (volume > 0.0) return 1;
  if (volume < 0.0) return -1;
  return 0;
}

}  // namespace platform::gles
