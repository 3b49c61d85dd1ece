#pragma once
// PNG files of 24-bit pictures (libpng). Writing goes to a temporary name beside the target and
// is renamed into place, so a crash never leaves half a picture. Errors are RenderError.
#include <filesystem>

#include "platform/render/image.h"

namespace platform {

void WritePng(const RgbImage& image, const std::filesystem::path& path);
// Reads any 8-bit PNG into RGB (alpha dropped, grey expanded).
RgbImage ReadPng(const std::filesystem::path& path);

}  // namespace platform
