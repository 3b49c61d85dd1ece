/*
 * Moves a child of the ground marker to the point where the view's centre ray meets the marker's
 * height. The result is worked out anew each LateUpdate from the camera and the parent, with the
 * marker's own position as the fallback.
 */
#include "ar/ground_reticle.h"

#include <cmath>

#include "platform/content/field_loader.h"
#include "platform/di/container.h"
#include "platform/math/geometry.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"

namespace parvel {

using platform::Vec3;

void GroundReticle::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
  // Written as a negated test so that NaN is refused too.
  if (!(_maxDistance > 0.f)) ctx.Fail("_maxDistance", "must be greater than 0");
}

void GroundReticle::Inject(platform::Container& c) {
  _sessionCamera = c.TryResolve<platform::Camera>();
}

void GroundReticle::LateUpdate() {
  platform::Node* self = node();
  platform::Node* marker = self->parent();
  if (!_sessionCamera || !_sessionCamera->node() || !marker) return;
  const float groundY = marker->position().y;
  const platform::Ray ray = _sessionCamera->ViewportPointToRay({0.5f, 0.5f});
  Vec3 at = marker->position();
  // Level or rising rays never reach the ground, and the margin keeps the division away from zero.
  // From 1.6 above the ground with direction.y -0.5, t is 3.2.
  if (ray.direction.y < -1e-4f) {
    const float t = (groundY - ray.origin.y) / ray.direction.y;
    const Vec3 hit = ray.GetPoint(t);
    if (t > 0.f && glm::distance(hit, _sessionCamera->node()->position()) <= _maxDistance) at = hit;
  }
  self->SetPosition({at.x, groundY + _lift, at.z});
}

}  // namespace parvel
