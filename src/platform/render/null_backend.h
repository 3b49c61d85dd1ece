#pragma once
// A backend that draws nothing: it keeps what the last frame held, for tests of the scene walk,
// and captures a screen filled with the clear colour.
#include "platform/render/render_backend.h"

namespace platform {

class NullBackend : public RenderBackend {
 public:
  struct Counts {
    size_t catchers = 0, opaque = 0, lines = 0, texts = 0, lights = 0, flares = 0, uiItems = 0;
    size_t shadowCasters = 0;
    bool background = false, sky = false, shadow = false, transparent = false;
  };
  std::string name() const override { return "null"; }
  void Render(const RenderFrame& frame) override;
  RgbImage ReadPixels() override;

  int frames() const { return frames_; }
  const Counts& last() const { return last_; }

 private:
  int frames_ = 0;
  int width_ = 0, height_ = 0;
  Vec4 clear_{0.f};
  Counts last_;
};

}  // namespace platform
