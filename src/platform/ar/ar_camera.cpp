/*
 * Moves its node to the tracker's camera pose whenever the session signals a new one. The session
 * comes from injection or, failing that, from the world's container on enabling; without one the
 * component stays idle.
 */
#include "platform/ar/ar_camera.h"

#include "platform/ar/ar_session.h"
#include "platform/di/container.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "platform/ui/screen.h"

namespace platform {

void ARCamera::Inject(Container& c) {
  session_ = c.TryResolve<ARSession>();
  screen_ = c.TryResolve<Screen>();
}

void ARCamera::OnEnable() {
  // Done before subscribing, because OnPose passes this pixel size to the tracker to ask for the
  // field of view.
  if (auto* camera = GetComponent<Camera>();
      camera && screen_ && screen_->width() > 0 && screen_->height() > 0) {
    camera->pixelWidth = screen_->width();
    camera->pixelHeight = screen_->height();
  }
  if (!session_) session_ = world()->ContainerOf(*node())->TryResolve<ARSession>();
  if (!session_) return;
  subscriptions_ += session_->didUpdatePose.Subscribe(this, &ARCamera::OnPose);
  session_->SetViewCamera(GetComponent<Camera>());
}

void ARCamera::OnDisable() {
  subscriptions_.Clear();
}

void ARCamera::OnPose() {
  ARProvider* p = session_->provider();
  if (!p || p->trackingState() == TrackingState::None) return;
  const Pose pose = p->cameraPose();
  // A pose with a NaN or infinity is skipped, so the node keeps its last good place.
  if (!math::IsFinite(pose.position) || !math::IsFinite(pose.rotation)) return;
  node()->SetPosition(pose.position);
  node()->SetRotation(glm::normalize(pose.rotation));
  if (auto* camera = GetComponent<Camera>())
    if (const auto fov = p->VerticalFieldOfView(camera->pixelWidth, camera->pixelHeight))
      camera->fieldOfView = *fov;
}

}  // namespace platform
