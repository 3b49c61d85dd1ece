#pragma once
// PNG photos (libpng), in both builds: grey, palette and 16-bit files come out as 8-bit colour.
#include <cstddef>
#include <string>

#include "platform/photo/photo.h"

namespace platform {

// A file larger than this is not a phone's photo.
inline constexpr size_t kMaxPhotoFileBytes = size_t{200} << 20;

Photo DecodePngPhoto(const unsigned char* data, size_t size, const std::string& name,
                     const PhotoTarget& target);
// "NAME: a photo of W x H pixels is larger than ...".
std::string PhotoTooLarge(const std::string& name, long long width, long long height);

}  // namespace platform
