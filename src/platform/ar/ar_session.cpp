/*
 * Drives the tracker from the world's input phase: enabling starts the provider and adds a frame
 * hook, and the hook runs one provider update before it raises the pose event and then the
 * trackables event. The methods share the provider pointer and the hook id, where 0 means that no
 * hook is set.
 */
#include "platform/ar/ar_session.h"

#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"

namespace platform {

void ARSession::Inject(Container& c) {
  // A provider set before injection wins over the container's.
  if (!provider_) provider_ = c.TryResolve<ARProvider>();
}

void ARSession::OnEnable() {
  if (!provider_) {
    LogLine("AR session: no tracker is bound; tracking stays off");
  } else {
    provider_->Start();
  }
  // Hooked even without a tracker, so that one given later through SetProvider gets its frames
  // without enabling the session again.
  if (World* w = world())
    hook_ = w->AddFrameHook(FramePhase::Input, [this] { UpdateFrame(world()->clock().deltaTime); });
}

void ARSession::OnDisable() {
  if (provider_) provider_->Stop();
  if (World* w = world(); w && hook_) w->RemoveFrameHook(hook_);
  hook_ = 0;
}

void ARSession::OnDestroy() {
  // The hook's lambda captures this, so it must not outlive the session.
  if (World* w = world(); w && hook_) w->RemoveFrameHook(hook_);
  hook_ = 0;
}

void ARSession::Reset() {
  if (provider_) provider_->Reset();
  didReset.Raise();
}

void ARSession::SetProvider(ARProvider* provider) {
  if (provider == provider_) return;
  const bool live = node() && IsActiveAndEnabled();
  if (live && provider_) provider_->Stop();
  provider_ = provider;
  if (!live) return;
  // provider_ is already the new tracker here, not yet started, so handlers drop the old
  // trackables before new ones can arrive.
  didReset.Raise();
  if (provider_) provider_->Start();
}

TrackingState ARSession::trackingState() const {
  return provider_ && provider_->running() ? provider_->trackingState() : TrackingState::None;
}

void ARSession::SetViewCamera(Camera* camera) {
  viewCamera_ = Weak<Camera>(camera);
}

void ARSession::UpdateFrame(float deltaTime) {
  if (!provider_ || !provider_->running()) return;
  ARViewParams view;
  // Without a camera the defaults of ARViewParams stand: 60 degrees and 9:16.
  if (Camera* cam = viewCamera_.get()) {
    view.verticalFieldOfView = cam->fieldOfView;
    view.aspect = cam->aspect();
  }
  provider_->Update(deltaTime, view);
  didUpdatePose.Raise();
  didUpdateTrackables.Raise();
}

}  // namespace platform
