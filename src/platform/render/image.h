#pragma once
// A 24-bit RGB picture, rows top to bottom: what a screen capture gives.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace platform {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3

  RgbImage() = default;
  RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel (x from the left, y from the top) as 0..1 colour.
  Vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return Vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.f;
  }
  // Mean colour of a rectangle [x0, x1) x [y0, y1), clamped to the picture.
  Vec3 Mean(int x0, int y0, int x1, int y1) const;
  // Mean of 0.2126 R + 0.7152 G + 0.0722 B over a rectangle.
  float Luminance(int x0, int y0, int x1, int y1) const;
  // The rectangle [x, x + w) x [y, y + h), clamped to the picture.
  RgbImage Cropped(int x, int y, int w, int h) const;
  // Resampled to w x h, each new pixel the mean of the pixels it covers (for shrinking).
  RgbImage Scaled(int w, int h) const;
  // As an opaque texture (for showing a screenshot in the UI).
  std::shared_ptr<Texture> ToTexture() const;
};

}  // namespace platform
