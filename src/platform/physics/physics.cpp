/*
 * Casts rays against the box colliders below the world's group roots, and turns layer names into
 * mask bits. A cast filters the colliders by active state and layer, tests each remaining world
 * box, and sorts the hits by distance; the single-hit query takes the front of that list. Boxes
 * are asked for anew in every cast, so a moved node counts at once.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/content/asset_database.h"
#include "platform/physics/box_collider.h"
#include "platform/runtime/world.h"

namespace platform {

namespace {
// The position in this list is the layer index; the blank entry holds slot 3 so that Water is 4
// and UI is 5.
const char* const kDefaultLayers[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

// Outward normal of the box face a surface point lies on.
Vec3 FaceNormal(const OrientedBox& box, const Vec3& point) {
  // In the box's own axes the face is the one with the largest offset relative to its extent:
  // extents (2, 1, 1) and local point (2, 0.5, 0) give ratios 1, 0.5 and 0, so X.
  const Vec3 local = glm::inverse(box.rotation) * (point - box.center);
  int axis = 0;
  float best = -1.f;
  for (int i = 0; i < 3; ++i) {
    // A flat box has a zero extent, which must not become a divisor.
    const float e = std::max(box.extents[i], 1e-6f);
    const float r = std::abs(local[i]) / e;
    if (r > best) {
      best = r;
      axis = i;
    }
  }
  Vec3 n(0.f);
  n[axis] = local[axis] < 0.f ? -1.f : 1.f;
  return box.rotation * n;
}
}  // namespace

Physics::Physics(World& world, const AssetDatabase* layers) : world_(world), layers_(layers) {}

int Physics::LayerIndex(const std::string& name) const {
  // Without this an empty name would match the blank slot 3.
  if (name.empty()) return -1;
  if (layers_) return layers_->LayerIndex(name);
  for (int i = 0; i < 6; ++i)
    if (name == kDefaultLayers[i]) return i;
  return -1;
}

uint32_t Physics::GetMask(std::initializer_list<std::string> names) const {
  uint32_t mask = 0;
  for (const auto& n : names) {
    const int i = LayerIndex(n);
    // The shift below is defined for 0 to 31 only.
    if (i < 0 || i > 31)
      throw std::invalid_argument("unknown layer '" + n + "' (layers are named in project.json)");
    mask |= 1u << i;
  }
  return mask;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& rayIn, float maxDistance, uint32_t layerMask) const {
  std::vector<RaycastHit> hits;
  const float len = glm::length(rayIn.direction);
  // The negated comparisons also turn away NaN, which a plain "less than" would let through.
  if (!(len > 1e-12f) || !math::IsFinite(rayIn.origin) || !(maxDistance >= 0.f)) return hits;
  // With a unit direction, d is a world distance that can be held against maxDistance.
  const Ray ray{rayIn.origin, rayIn.direction / len};
  for (const std::string& group : world_.GroupNames()) {
    Node* root = world_.GroupRoot(group);
    if (!root) continue;
    for (BoxCollider* c : root->GetComponentsInChildren<BoxCollider>()) {
      if (!c->IsActiveAndEnabled()) continue;
      const int layer = c->node()->layer();
      if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
      const OrientedBox box = c->worldBox();
      float d = 0.f;
      if (!RaycastBox(ray, box, d) || d > maxDistance) continue;
      const Vec3 point = ray.GetPoint(d);
      hits.push_back({point, FaceNormal(box, point), d, c});
    }
  }
  // Stable, so hits at equal distance keep the order in which the groups and nodes were walked.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const auto& a, const auto& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) const {
  auto hits = RaycastAll(ray, maxDistance, layerMask);
  // On a miss the caller's hit is left as it was.
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace platform

namespace platform {
void RegisterPhysicsTypes(AssetDatabase& db) {
  db.componentTypes().Register<BoxCollider>("BoxCollider");
}
}  // namespace platform
