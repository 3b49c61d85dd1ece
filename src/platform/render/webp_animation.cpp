/*
 * Encodes pictures of one size into a single animated WebP in memory. The constructor checks the
 * size and opens the encoder, Add stamps each picture with the running time, and Finish closes the
 * last picture's time and returns the bytes. The encoder pointer is the shared state: Finish
 * clears it, and from then on Add and Finish throw.
 */
#include "platform/render/webp_animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include "platform/render/render_error.h"

namespace platform {

struct WebpAnimation::Impl {
  WebPAnimEncoder* encoder = nullptr;
  WebPConfig config;
  ~Impl() {
    // Still set when the animation goes without a Finish, which deletes and clears the encoder
    // itself.
    if (encoder) WebPAnimEncoderDelete(encoder);
  }
};

WebpAnimation::WebpAnimation(int width, int height, float quality)
    : impl_(std::make_unique<Impl>()), width_(width), height_(height) {
  if (width <= 0 || height <= 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
    throw RenderError("an animation of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels cannot be written as WebP");
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&impl_->config))
    throw RenderError("the WebP library does not match its headers");
  options.allow_mixed = 0;
  options.kmax = 24;  // a key frame now and then keeps seeking cheap
  options.kmin = 12;
  impl_->config.quality = quality;
  impl_->config.method = 1;
  impl_->encoder = WebPAnimEncoderNew(width, height, &options);
  if (!impl_->encoder) throw RenderError("the WebP animation encoder cannot start");
}

WebpAnimation::~WebpAnimation() = default;

void WebpAnimation::Add(const RgbImage& frame, int milliseconds) {
  if (!impl_->encoder) throw RenderError("the WebP animation is already finished");
  if (frame.width != width_ || frame.height != height_)
    throw RenderError("a frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                      " in an animation of " + std::to_string(width_) + " x " + std::to_string(height_));
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) throw RenderError("the WebP library does not match its headers");
  picture.width = width_;
  picture.height = height_;
  picture.use_argb = 0;
  const bool imported = WebPPictureImportRGB(&picture, frame.rgb.data(), width_ * 3) != 0;
  // The stamp is when the frame begins to show, not how long it lasts. A failed import never
  // reaches the encoder.
  const bool added =
      imported && WebPAnimEncoderAdd(impl_->encoder, &picture, static_cast<int>(time_), &impl_->config) != 0;
  const std::string why = added ? "" : (imported ? WebPAnimEncoderGetError(impl_->encoder) : "out of memory");
  WebPPictureFree(&picture);
  if (!added) throw RenderError("WebP cannot take frame " + std::to_string(frames_) + ": " + why);
  // Start times must keep growing, so zero or less counts as 1 ms: durations 40, 0, 40 start at 0,
  // 40, 41 and end at 81.
  time_ += milliseconds > 0 ? milliseconds : 1;
  ++frames_;
}

std::string WebpAnimation::Finish() {
  if (!impl_->encoder) throw RenderError("the WebP animation is already finished");
  WebPData data;
  WebPDataInit(&data);
  // A null picture ends the stream; its stamp gives the last frame its duration.
  const bool ok = WebPAnimEncoderAdd(impl_->encoder, nullptr, static_cast<int>(time_), nullptr) &&
                  WebPAnimEncoderAssemble(impl_->encoder, &data);
  // The error text belongs to the encoder, so it is copied before the encoder is deleted.
  const std::string why = ok ? "" : WebPAnimEncoderGetError(impl_->encoder);
  std::string bytes = ok ? std::string(reinterpret_cast<const char*>(data.bytes), data.size) : std::string();
  WebPDataClear(&data);
  WebPAnimEncoderDelete(impl_->encoder);
  impl_->encoder = nullptr;
  if (!ok) throw RenderError("WebP cannot assemble the animation: " + why);
  return bytes;
}

}  // namespace platform
