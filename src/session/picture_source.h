#pragma once
// Where the session's pictures come from: the renderer's capture of the frame last drawn.
#include <string>

#include "platform/render/image.h"

namespace parvel {

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The frame as last drawn; empty when nothing was drawn.
  virtual platform::RgbImage Capture() = 0;
};

}  // namespace parvel
