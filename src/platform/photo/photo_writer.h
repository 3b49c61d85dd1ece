#pragma once
// Writes photos as a camera does: a JPEG (libjpeg-turbo) with an EXIF block that carries the
// orientation, the 35 mm focal length, the GPS position and the direction looked in. The app
// renders such photos of its own yard to play the photo journey; tests make their inputs so.
#include <string>

#include "platform/photo/photo.h"
#include "platform/render/image.h"

namespace platform {

// The APP1 payload ("Exif\0\0" and a little-endian TIFF structure) of the fields that are set.
std::string MakeExifBlock(const PhotoExif& exif);
// A baseline JPEG of the picture as stored; `exifBlock` (an APP1 payload) is written as it is
// when not empty. PhotoError when the picture is empty.
std::string EncodeJpeg(const RgbImage& image, int quality, const std::string& exifBlock = {});

}  // namespace platform
