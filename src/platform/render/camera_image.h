#pragma once
// The picture of the real world behind the app's content. On a phone it is the camera frame; in
// the simulated yard it is the environment drawn from the AR camera's pose.
#include "platform/render/camera.h"
#include "platform/render/render_frame.h"

namespace platform {

class CameraImage {
 public:
  virtual ~CameraImage() = default;
  // Fills what the backend draws first, for the camera's current pose.
  virtual void Fill(const Camera& camera, BackgroundDraw& out) = 0;
};

// A camera frame handed in as a texture (a real camera, or a recorded picture).
class TextureCameraImage : public CameraImage {
 public:
  explicit TextureCameraImage(std::shared_ptr<Texture> frame) : frame_(std::move(frame)) {}
  void SetFrame(std::shared_ptr<Texture> frame) { frame_ = std::move(frame); }
  void Fill(const Camera&, BackgroundDraw& out) override {
    out = {};
    out.image = frame_;
  }

 private:
  std::shared_ptr<Texture> frame_;
};

}  // namespace platform
