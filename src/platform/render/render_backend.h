#pragma once
// What draws a frame: the GLES backend (pixels) or the null backend (tests without pixels).
#include <string>

#include "platform/render/image.h"
#include "platform/render/render_frame.h"

namespace platform {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual std::string name() const = 0;
  // Draws the frame into the backend's screen of the frame's size. Throws RenderError.
  virtual void Render(const RenderFrame& frame) = 0;
  // The screen as last rendered, 24-bit, rows top to bottom.
  virtual RgbImage ReadPixels() = 0;
  // Seconds of the last frame spent in the shadow pass (0 where not measured).
  virtual double lastShadowPassSeconds() const { return 0.0; }
};

}  // namespace platform
