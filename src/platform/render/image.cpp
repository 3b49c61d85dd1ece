/*
 * Averages, crops, resamples and converts 8-bit RGB pictures, leaving the source unchanged.
 * Luminance and Scaled both rest on Mean, which clamps its rectangle, so they accept ranges that
 * overhang the picture.
 */
#include "platform/render/image.h"

#include <algorithm>

namespace platform {

Vec3 RgbImage::Mean(int x0, int y0, int x1, int y1) const {
  x0 = std::clamp(x0, 0, width);
  x1 = std::clamp(x1, 0, width);
  y0 = std::clamp(y0, 0, height);
  y1 = std::clamp(y1, 0, height);
  Vec3 sum(0.f);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      sum += At(x, y);
      ++n;
    }
  // A rectangle empty after clamping gives black instead of a division by zero.
  return n ? sum / static_cast<float>(n) : Vec3(0.f);
}

float RgbImage::Luminance(int x0, int y0, int x1, int y1) const {
  const Vec3 m = Mean(x0, y0, x1, y1);
  // The weights sum to 1, so white gives 1. They apply to the stored values without a conversion
  // to linear light.
  return 0.2126f * m.x + 0.7152f * m.y + 0.0722f * m.z;
}

RgbImage RgbImage::Cropped(int x, int y, int w, int h) const {
  // Overhang is cut off, not shifted inwards: x = -2 with w = 5 keeps columns 0 to 2. A negative
  // size counts as zero.
  const int x0 = std::clamp(x, 0, width), x1 = std::clamp(x + std::max(w, 0), 0, width);
  const int y0 = std::clamp(y, 0, height), y1 = std::clamp(y + std::max(h, 0), 0, height);
  RgbImage out(x1 - x0, y1 - y0);
  for (int row = y0; row < y1; ++row)
    std::copy_n(rgb.begin() + (static_cast<ptrdiff_t>(row) * width + x0) * 3,
                static_cast<size_t>(out.width) * 3,
                out.rgb.begin() + static_cast<ptrdiff_t>(row - y0) * out.width * 3);
  return out;
}

RgbImage RgbImage::Scaled(int w, int h) const {
  RgbImage out(std::max(w, 0), std::max(h, 0));
  // An empty source gives a black picture of the requested size.
  if (empty()) return out;
  for (int y = 0; y < out.height; ++y) {
    // Neighbouring ranges meet without gaps when shrinking: 10 rows to 4 gives 0-2, 2-5, 5-7 and
    // 7-10, ends excluded. When enlarging, the max keeps at least one source row.
    const int sy0 = y * height / out.height;
    const int sy1 = std::max((y + 1) * height / out.height, sy0 + 1);
    for (int x = 0; x < out.width; ++x) {
      const int sx0 = x * width / out.width;
      const int sx1 = std::max((x + 1) * width / out.width, sx0 + 1);
      const Vec3 m = Mean(sx0, sy0, sx1, sy1);
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 3;
      for (int c = 0; c < 3; ++c)
        out.rgb[i + static_cast<size_t>(c)] = static_cast<uint8_t>(m[c] * 255.f + 0.5f);
    }
  }
  return out;
}

std::shared_ptr<Texture> RgbImage::ToTexture() const {
  auto t = std::make_shared<Texture>();
  t->name = "screenshot";
  t->width = width;
  t->height = height;
  t->SetWrap(TextureWrap::Clamp);
  t->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0, j = 0; i + 2 < rgb.size(); i += 3, j += 4) {
    t->rgba[j] = rgb[i];
    t->rgba[j + 1] = rgb[i + 1];
    t->rgba[j + 2] = rgb[i + 2];
    t->rgba[j + 3] = 255;
  }
  return t;
}

}  // namespace platform
