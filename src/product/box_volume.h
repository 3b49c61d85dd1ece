#pragma once
// A box in its node's local units (centre and size): the measured volume of a product and of its
// parts, which the axis behaviours and animators read and resize. It is the part's collider too:
// a ray cast on the product's layer finds the product by it.
#include "platform/math/math.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh.h"

namespace parvel {

class BoxVolume : public platform::ComponentOf<BoxVolume, platform::BoxCollider> {
 public:
  // Authored: "center" and "size" (every size component above zero).
  // The collider's own fields, read with the volume's stricter size check.
  template <typename V>
  void Fields(V&) {}
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  // World-space axis-aligned bounds of the box under its node's transform.
  platform::Bounds WorldBounds() const;
};

}  // namespace parvel
