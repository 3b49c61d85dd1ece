#pragma once
// Physics queries over the live scene: ray casts against the box colliders of chosen layers.
// Layers are named in content/project.json; a mask holds one bit per layer index.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/math/geometry.h"

namespace platform {

class World;
class AssetDatabase;
class BoxCollider;

struct RaycastHit {
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
  BoxCollider* collider = nullptr;
};

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  // Without an asset database only the default layer names are known.
  explicit Physics(World& world, const AssetDatabase* layers = nullptr);

  // Layer index by name; -1 when unknown.
  int LayerIndex(const std::string& name) const;
  // The mask of the named layers; an unknown name is an error (std::invalid_argument).
  uint32_t GetMask(std::initializer_list<std::string> names) const;

  // The nearest hit within maxDistance on the masked layers, if any.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
               uint32_t layerMask = kAllLayers) const;
  // Every hit within maxDistance, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f,
                                     uint32_t layerMask = kAllLayers) const;

 private:
  World& world_;
  const AssetDatabase* layers_;
};

}  // namespace platform

namespace platform {
// Registers "BoxCollider" for content files.
void RegisterPhysicsTypes(AssetDatabase& db);
}  // namespace platform
