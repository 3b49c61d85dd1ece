#pragma once
// A box-shaped collision volume on its node: centre and size in the node's local units. The
// node's layer is the collider's layer.
#include "platform/math/geometry.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  Vec3 center{0.f};
  Vec3 size{1.f};
  template <typename V>
  void Fields(V& v) {
    v.Optional("center", center);
    v.Optional("size", size);
  }

  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  // The box in world space (scale folded into the extents; shear from turned parents is ignored).
  OrientedBox worldBox() const;
  // Axis-aligned world bounds of the box.
  Bounds bounds() const;
};

}  // namespace platform
