#pragma once
// What draws a frame: the GLES backend (pixels) or the null backend (tests without pixels).
#include <algorithm>
#include <string>

#include "platform/render/image.h"
#include "platform/render/render_frame.h"
#include "platform/render/shadow_grid.h"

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
  // Draws the frame's shadow map (as Render would) and tests the grid's cells against it. A
  // backend without a shadow map shades nothing.
  virtual ShadowGridShade ShadeOfGrid(const RenderFrame& frame, const ShadowGrid& grid) {
    (void)frame;
    return ShadowGridShade(
        static_cast<size_t>(std::max(grid.columns, 0)) * static_cast<size_t>(std::max(grid.rows, 0)), 0);
  }
};

}  // namespace platform
