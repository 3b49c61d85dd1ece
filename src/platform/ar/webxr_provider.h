#pragma once
// The AR tracker of a phone's browser (WebXR immersive-ar). The page hands over each WebXR
// frame (SubmitFrame); Update turns the latest into the camera pose and plane changes: the
// browser's detected planes where it offers plane detection, planes made from the hit tests
// along the screen centre where it does not. The camera image is the browser's own, behind
// the app's transparent frame, so there is no point cloud.
#include <optional>
#include <unordered_map>

#include "platform/ar/ar_provider.h"
#include "platform/ar/hit_test_planes.h"
#include "platform/ar/webxr_frame.h"

namespace platform {

class WebXrProvider : public ARProvider {
 public:
  void SubmitFrame(WebXrFrame frame) { pending_ = std::move(frame); }
  // The plane of the latest screen-centre hit (the zero id when none).
  const TrackableId& lastHitPlane() const { return lastHitPlane_; }

  void Start() override { running_ = true; }
  void Stop() override { running_ = false; }
  bool running() const override { return running_; }
  void Reset() override;
  void Update(float deltaTime, const ARViewParams& view) override;
  TrackingState trackingState() const override { return state_; }
  Pose cameraPose() const override { return camera_; }
  const PlaneChanges& TakePlaneChanges() override;
  const PointCloudData& pointCloud() const override { return points_; }

 private:
  void TakeDetected(const std::vector<WebXrPlane>& planes);
  void TakeHits(const std::vector<WebXrPose>& hits);

  bool running_ = false;
  std::optional<WebXrFrame> pending_;
  TrackingState state_ = TrackingState::None;
  Pose camera_;
  PlaneChanges changes_;
  PlaneChanges taken_;
  HitTestPlanes hitPlanes_;
  std::unordered_map<uint32_t, BoundedPlane> detected_;
  TrackableId lastHitPlane_;
  PointCloudData points_;
};

}  // namespace platform
