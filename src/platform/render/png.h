#pragma once
// PNG files of 24-bit pictures: read with libpng, written with zlib in stripes compressed side by
// side (the same bytes on any machine). Writing goes to a temporary name beside the target and is
// renamed into place, so a crash never leaves half a picture. Errors are RenderError.
#include <filesystem>
#include <string>

#include "platform/render/image.h"

namespace platform {

void WritePng(const RgbImage& image, const std::filesystem::path& path);
// The PNG file's bytes, for writers that take bytes (the gallery, an atomic file write).
std::string EncodePng(const RgbImage& image);
RgbImage DecodePng(const std::string& bytes);
// Reads any 8-bit PNG into RGB (alpha dropped, grey expanded).
RgbImage ReadPng(const std::filesystem::path& path);

}  // namespace platform
