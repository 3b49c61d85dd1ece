#pragma once
// The picture of the last frame. The driver asks for the frames it will take; a frame run
// without being drawn (a step that asked for none) is drawn now from the scene as it stands.
#include "platform/render/render_system.h"
#include "platform/runtime/world.h"
#include "session/picture_source.h"

namespace parvel {

class RendererPictures : public PictureSource {
 public:
  RendererPictures(platform::RenderSystem& r, platform::World& w) : renderer_(r), world_(w) {}
  platform::RgbImage Capture() override {
    const long long frame = world_.clock().frameCount;
    if (frame > 0 && renderer_.lastDrawnFrame() != frame) renderer_.RenderNow();
    return renderer_.Capture();
  }

 private:
  platform::RenderSystem& renderer_;
  platform::World& world_;
};

}  // namespace parvel
