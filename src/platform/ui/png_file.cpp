/*
 * Decodes a PNG through libpng's simplified API in two steps: the header gives the size that the
 * pixel buffer is allocated for, then the pixels are read into it.
 */
#include "platform/ui/png_file.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace platform {

std::shared_ptr<Texture> ReadPngTexture(const std::filesystem::path& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str()))
    throw std::runtime_error(file.string() + ": cannot read PNG: " + image.message);
  // Must be set before PNG_IMAGE_SIZE and the final read, which both depend on it; RGBA takes 4
  // bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  auto tex = std::make_shared<Texture>();
  tex->name = file.filename().string();
  tex->width = static_cast<int>(image.width);
  tex->height = static_cast<int>(image.height);
  tex->repeat = false;
  tex->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, tex->rgba.data(), 0, nullptr)) {
    const std::string msg = image.message;
    png_image_free(&image);
    throw std::runtime_error(file.string() + ": cannot decode PNG: " + msg);
  }
  return tex;
}

}  // namespace platform
