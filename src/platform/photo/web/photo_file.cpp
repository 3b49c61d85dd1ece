// The page decodes JPEG and the other kinds a browser reads (createImageBitmap) and hands the
// pixels over through PhotoFromPixels; a PNG file read here is decoded as natively.
#include "platform/photo/photo_file.h"

#include <cstring>

#include "platform/photo/photo_png.h"

namespace platform {

Photo DecodePhoto(const std::string& bytes, const std::string& name, const PhotoTarget& target) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
    return DecodePngPhoto(data, bytes.size(), name, target);
  if (bytes.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    throw PhotoError(name + ": a JPEG is decoded by the page, not here");
  throw PhotoError(name + ": not a photo (a JPEG or PNG file)");
}

}  // namespace platform
