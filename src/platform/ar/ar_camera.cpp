#include "platform/ar/ar_camera.h"

#include "platform/ar/ar_session.h"
#include "platform/di/container.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"

namespace platform {

void ARCamera::Inject(Container& c) {
  session_ = c.TryResolve<ARSession>();
}

void ARCamera::OnEnable() {
  if (!session_) session_ = world()->ContainerOf(*node())->TryResolve<ARSession>();
  if (!session_) return;
  session_->didUpdatePose.Add(this, &ARCamera::OnPose);
  session_->SetViewCamera(GetComponent<Camera>());
}

void ARCamera::OnDisable() {
  if (session_) session_->didUpdatePose.Remove(this, &ARCamera::OnPose);
}

void ARCamera::OnPose() {
  ARProvider* p = session_->provider();
  if (!p || p->trackingState() == TrackingState::None) return;
  const Pose pose = p->cameraPose();
  if (!math::IsFinite(pose.position) || !math::IsFinite(pose.rotation)) return;
  node()->SetPosition(pose.position);
  node()->SetRotation(glm::normalize(pose.rotation));
  if (auto* camera = GetComponent<Camera>())
    if (const auto fov = p->VerticalFieldOfView(camera->pixelWidth, camera->pixelHeight))
      camera->fieldOfView = *fov;
}

}  // namespace platform
