#include "platform/render/png.h"

#include <png.h>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/render/render_error.h"
#include "platform/storage/files.h"

namespace platform {

namespace fs = std::filesystem;

void WritePng(const RgbImage& image, const fs::path& path) {
  if (image.empty() ||
      image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
    throw RenderError("cannot write " + path.string() + ": the picture is empty or malformed");
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw RenderError("cannot write " + path.string() + ": no folder " + folder.string());
  // The picture replaces a file, never a folder or a device that happens to have its name.
  if (!path.has_filename())
    throw RenderError("cannot write " + path.string() + ": it names a folder, not a file");
  try {
    RequireRegularFileTarget(path);
  } catch (const FileError& e) {
    throw RenderError(e.what());
  }
  // The temporary name carries the process id so that two writers never share one.
  std::string tempName = ".";
  tempName += path.filename().string();
  tempName += '.';
  tempName += std::to_string(getpid());
  tempName += ".tmp";
  const fs::path temp = folder / tempName;
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) throw RenderError("cannot write " + path.string() + ": " + std::strerror(errno));

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_stdio(&png, f, 0, image.rgb.data(), 0, nullptr);
  const std::string pngMessage = png.message;
  png_image_free(&png);
  errno = 0;
  const bool flushed = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(f) == 0;
  const int closeError = errno;
  if (!ok || !flushed || !closed) {
    fs::remove(temp, ec);
    const int error = !flushed ? flushError : closeError;
    throw RenderError("cannot write " + path.string() + ": " +
                      (!ok     ? pngMessage
                       : error ? std::string(std::strerror(error))
                               : "the write failed"));
  }
  KillPoint("write:" + path.filename().string() + ":written");
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw RenderError("cannot write " + path.string() + ": " + ec.message());
  }
}

std::string EncodePng(const RgbImage& image) {
  if (image.empty() ||
      image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
    throw RenderError("cannot encode an empty or malformed picture as PNG");
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw RenderError("cannot encode PNG: " + message);
  }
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
