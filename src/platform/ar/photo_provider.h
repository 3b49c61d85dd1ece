#pragma once
// The AR tracker of photo mode: the photo is the camera image and the camera stands still where
// the photo was taken from (solved from four marks on its wall). The ground and the wall are the
// tracked planes, known from the first frame: the level ground at y = 0 and the wall's plane
// z = 0 facing -Z, its marked rectangle running along +X from the origin. So every step after
// finding the wall runs as it does on a tracked phone.
//
// The photo is shown whole on any screen, in the middle, with bars where the screen's aspect
// differs; the camera's field of view follows the screen (verticalFieldOfView).
#include <memory>

#include "platform/ar/ar_provider.h"
#include "platform/photo/photo.h"
#include "platform/photo/wall_solve.h"
#include "platform/render/camera_image.h"

namespace platform {

class PhotoProvider : public ARProvider {
 public:
  // `photo` as drawn (its scale and offset say how its pixels relate to the marks), the camera
  // solved from the marks, and the width between the foot marks in metres.
  PhotoProvider(std::shared_ptr<const Photo> photo, const WallSolve& solve, float wallWidth);
  ~PhotoProvider() override;

  const Photo& photo() const { return *photo_; }
  const WallSolve& solve() const { return solve_; }
  float wallWidth() const { return wallWidth_; }
  // The photo behind the app's content, fitted into the screen.
  CameraImage& cameraImage();

  // Between pixels of the upright photo as marked and pixels of the screen, both from the top left.
  Vec2 PhotoToScreen(const glm::dvec2& photoPixel, int screenWidth, int screenHeight) const;
  glm::dvec2 ScreenToPhoto(const Vec2& screenPixel, int screenWidth, int screenHeight) const;

  // ARProvider
  void Start() override;
  void Stop() override { running_ = false; }
  bool running() const override { return running_; }
  void Reset() override;
  void Update(float deltaTime, const ARViewParams& view) override;
  TrackingState trackingState() const override {
    return running_ ? TrackingState::Tracking : TrackingState::None;
  }
  Pose cameraPose() const override { return {solve_.cameraPosition, solve_.cameraRotation}; }
  const PlaneChanges& TakePlaneChanges() override;
  const PointCloudData& pointCloud() const override { return points_; }
  // The field of view that shows the photo's lens on a screen of that many pixels.
  std::optional<float> VerticalFieldOfView(int screenWidth, int screenHeight) const override;

  static constexpr TrackableId kGroundId{0x50484F544F000001ull, 1};
  static constexpr TrackableId kWallId{0x50484F544F000002ull, 2};

 private:
  class Image;
  // Screen pixels per drawn photo pixel when the photo is fitted whole into the screen.
  double FitScale(int screenWidth, int screenHeight) const;

  std::shared_ptr<const Photo> photo_;
  WallSolve solve_;
  float wallWidth_;
  std::unique_ptr<Image> image_;
  bool running_ = false;
  bool reported_ = false;
  PlaneChanges changes_;
  PlaneChanges taken_;
  PointCloudData points_;
};

}  // namespace platform
