#pragma once
// Reads PNG files into RGBA8 textures (rows top to bottom) for sprites and video frames.
#include <filesystem>
#include <memory>

#include "platform/render/texture.h"

namespace platform {

// Throws std::runtime_error naming the file when it cannot be read or decoded.
std::shared_ptr<Texture> ReadPngTexture(const std::filesystem::path& file);

}  // namespace platform
