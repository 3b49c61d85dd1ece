#pragma once
// The EXIF fields of a JPEG's APP1 block (libexif). What is broken is left out with a warning;
// it never fails the photo.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/photo/photo.h"

namespace platform {

// `data` is the APP1 payload: "Exif\0\0" and the TIFF structure after it.
PhotoExif ReadExifBlock(const unsigned char* data, size_t size, std::vector<std::string>& warnings);

}  // namespace platform
