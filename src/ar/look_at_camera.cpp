/*
 * Turns its node toward a camera each Update, using only the horizontal direction so the node
 * stays upright. Start settles which camera is used and keeps it as a weak reference, so Update
 * does nothing once that camera is gone.
 */
#include "ar/look_at_camera.h"

#include <glm/geometric.hpp>

#include "platform/di/container.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"

namespace parvel {

void LookAtCamera::Inject(platform::Container& c) {
  injected_ = c.TryResolve<platform::Camera>();
}

void LookAtCamera::Start() {
  // A camera set before Start takes precedence over the injected one; setting the field later has
  // no effect.
  if (!camera) camera = injected_;
  cameraLife_ = camera;
}

void LookAtCamera::Update() {
  const platform::Camera* cam = cameraLife_.get();
  if (!cam) return;
  const platform::Vec3 own = node()->position();
  const platform::Vec3 target = cam->node()->position();
  const platform::Vec3 toCamera(target.x - own.x, 0.f, target.z - own.z);
  // Straight above or below: no horizontal direction to face.
  if (glm::dot(toCamera, toCamera) < 1e-10f) return;
  node()->SetRotation(platform::math::LookRotation(toCamera, platform::math::kUp));
}

}  // namespace parvel
