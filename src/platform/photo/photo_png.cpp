/*
 * Decodes a PNG through libpng's simplified interface into 8-bit RGBA and hands it to
 * PhotoFromPixels. The first read yields only size and format, so the pixel limit is applied
 * before the buffer is allocated; the output format must be set between the two reads.
 */
#include "platform/photo/photo_png.h"

#include <png.h>

#include <vector>

#include <fmt/format.h>

namespace platform {

std::string PhotoTooLarge(const std::string& name, long long w, long long h) {
  return fmt::format("{}: a photo of {} x {} pixels is larger than the {} million pixels taken", name, w, h,
                     kMaxPhotoPixels / 1'000'000);
}

Photo DecodePngPhoto(const unsigned char* data, size_t size, const std::string& name,
                     const PhotoTarget& target) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw PhotoError(name + ": cannot read the PNG: " + message);
  }
  const long long w = png.width, h = png.height;
  if (w <= 0 || h <= 0 || w * h > kMaxPhotoPixels) {
    png_image_free(&png);
    throw PhotoError(PhotoTooLarge(name, w, h));
  }
  // 16-bit files are read as they are stored and cut to 8 bits: asked for 8 bits at once, libpng
  // would take them for linear light and brighten them.
  const bool sixteen = (png.format & PNG_FORMAT_FLAG_LINEAR) != 0;
  png.format = sixteen ? PNG_FORMAT_LINEAR_RGB_ALPHA : PNG_FORMAT_RGBA;
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  // Counted in bytes: a 16-bit sample needs two.
  std::vector<uint8_t> pixels(count * (sixteen ? 2 : 1));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw PhotoError(name + ": cannot decode the PNG: " + message);
  }
  if (sixteen) {
    const auto* wide = reinterpret_cast<const uint16_t*>(pixels.data());
    // Rounds to the nearest 8-bit value: 65535 gives 255, 32768 gives 128. Working in place holds
    // only in ascending order, as sample i is read from bytes 2i and 2i + 1 before byte i is
    // written.
    for (size_t i = 0; i < count; ++i) pixels[i] = static_cast<uint8_t>((wide[i] + 128u) / 257u);
    pixels.resize(count);
  }
  return PhotoFromPixels(static_cast<int>(w), static_cast<int>(h), std::move(pixels), {}, target);
}

}  // namespace platform
