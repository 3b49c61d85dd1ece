#pragma once
// Animated WebP files of 24-bit pictures, with libwebp's animation encoder (lossy, tuned for
// speed: a day of frames encodes in a few seconds). Errors are RenderError.
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace platform {

class WebpAnimation {
 public:
  // Every frame is `width` x `height`; `quality` 0..100.
  WebpAnimation(int width, int height, float quality = 60.f);
  ~WebpAnimation();
  WebpAnimation(const WebpAnimation&) = delete;
  WebpAnimation& operator=(const WebpAnimation&) = delete;

  // Shown for `milliseconds`, after the frames added before.
  void Add(const RgbImage& frame, int milliseconds);
  // The file's bytes; the animation takes no frames after this.
  std::string Finish();
  int frames() const { return frames_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_, height_, frames_ = 0;
  long long time_ = 0;
};

}  // namespace platform
