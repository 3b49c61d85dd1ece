/*
 * Offers the ground and wall controllers to the product code through two narrow read-only
 * interfaces. Each adapter keeps a pointer to its controller and asks it at every call, so a moved
 * ground or wall is seen at once. InstallBindings makes the adapters, so the references must be in
 * place by then.
 */
#include "app/placement_surfaces_installer.h"

#include "ar/ground_controller.h"
#include "ar/wall_controller.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/scene/remapper.h"
#include "product/placement_surfaces.h"

namespace parvel {

namespace {

class GroundOfController : public GroundPosition {
 public:
  explicit GroundOfController(const GroundController* g) : g_(g) {}
  platform::Vec3 position() const override { return g_->position(); }

 private:
  const GroundController* g_;
};

class WallOfController : public WallPoints {
 public:
  explicit WallOfController(const WallController* w) : w_(w) {}
  platform::Vec3 firstPointPosition() const override { return w_->firstPointPosition(); }
  platform::Vec3 secondPointPosition() const override { return w_->secondPointPosition(); }

 private:
  const WallController* w_;
};

}  // namespace

PlacementSurfacesInstaller::PlacementSurfacesInstaller() = default;
// A unique_ptr cannot be copied, so a copy takes the two references alone and gets adapters of its
// own in InstallBindings.
PlacementSurfacesInstaller::PlacementSurfacesInstaller(const PlacementSurfacesInstaller& o)
    : ComponentOf(o), _groundController(o._groundController), _wallController(o._wallController) {}
// Defined here because deleting the adapters needs their complete types, which the header only
// forward-declares.
PlacementSurfacesInstaller::~PlacementSurfacesInstaller() = default;

void PlacementSurfacesInstaller::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  ctx.ComponentRef(j, "_groundController", _groundController);
  ctx.ComponentRef(j, "_wallController", _wallController);
}

void PlacementSurfacesInstaller::Remap(platform::Remapper& r) {
  r(_groundController);
  r(_wallController);
}

void PlacementSurfacesInstaller::InstallBindings(platform::Container& c) {
  // The container gets plain pointers, so this installer has to outlive their users; a second call
  // would destroy the adapters bound by the first.
  ground_ = std::make_unique<GroundOfController>(_groundController);
  wall_ = std::make_unique<WallOfController>(_wallController);
  c.BindInstance<GroundPosition>(ground_.get());
  c.BindInstance<WallPoints>(wall_.get());
}

}  // namespace parvel
