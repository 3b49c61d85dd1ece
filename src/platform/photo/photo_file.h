#pragma once
// Reads a photo file: JPEG (libjpeg-turbo, shrunk while decoding to near the drawn size, its EXIF
// read with libexif and its orientation honoured) or PNG (libpng; grey, palette and 16-bit
// turned into 8-bit colour). Anything larger than kMaxPhotoPixels is refused from its header,
// before its pixels are allocated. Errors are PhotoError naming the file and the fault.
#include <filesystem>
#include <string>

#include "platform/photo/photo.h"

namespace platform {

Photo ReadPhotoFile(const std::filesystem::path& file, const PhotoTarget& target);
// The same for a file's bytes; `name` is used in messages.
Photo DecodePhoto(const std::string& bytes, const std::string& name, const PhotoTarget& target);

}  // namespace platform
