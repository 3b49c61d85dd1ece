#pragma once
// A box in its node's local units (centre and size): the measured volume of a product and of its
// parts, which the axis behaviours and animators read and resize.
#include "platform/math/math.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace parvel {

class BoxVolume : public platform::ComponentOf<BoxVolume> {
 public:
  platform::Vec3 center{0.f};
  platform::Vec3 size{1.f};

  // Authored: "center" and "size" (every size component above zero).
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  // World-space axis-aligned bounds of the box under its node's transform.
  platform::Bounds WorldBounds() const;
};

}  // namespace parvel
