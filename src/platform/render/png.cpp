#include "platform/render/png.h"

#include <png.h>

#include <string>
#include <system_error>

#include "platform/render/render_error.h"
#include "platform/storage/data_folder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
bool Malformed(const RgbImage& image) {
  return image.empty() ||
         image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3;
}
}  // namespace

void WritePng(const RgbImage& image, const fs::path& path) {
  if (Malformed(image))
    throw RenderError("cannot write " + path.string() + ": the picture is empty or malformed");
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw RenderError("cannot write " + path.string() + ": no folder " + folder.string());
  try {
    WriteFileAtomically(path, EncodePng(image));
  } catch (const std::exception& e) {
    throw RenderError(e.what());
  }
}

std::string EncodePng(const RgbImage& image) {
  if (Malformed(image)) throw RenderError("cannot encode an empty or malformed picture as PNG");
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // One pass, at libpng's fast setting (a quick deflate level, no row filters): a fifth of the
  // default's time for files a little larger. The buffer holds the largest PNG the picture gives.
  png.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot encode PNG: " + message);
  }
  bytes.resize(size);
  return bytes;
}

RgbImage DecodePng(const std::string& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot decode PNG: " + message);
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage out(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, out.rgb.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot decode PNG: " + message);
  }
  return out;
}

RgbImage ReadPng(const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot read " + path.string() + ": " + message);
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage out(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, out.rgb.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot read " + path.string() + ": " + message);
  }
  return out;
}

}  // namespace platform
