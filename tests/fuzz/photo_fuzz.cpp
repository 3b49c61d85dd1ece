// A photo file as anyone may hand it over: decoded upright and shrunk, or refused with a
// PhotoError; its EXIF block read on its own never fails. A decoded photo holds what it says.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/photo/photo_exif.h"
#include "platform/photo/photo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const platform::Photo p = platform::DecodePhoto(bytes, "fuzz.jpg", {0, 0, 96});
    if (p.width <= 0 || p.height <= 0 || p.width > 96 || p.height > 96 ||
        p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4)
      parvel::fuzz::Broken("a decoded photo holds its drawn size");
  } catch (const platform::PhotoError&) {
  }
  std::vector<std::string> warnings;
  const std::string block = "Exif" + std::string(2, '\0') + bytes;
  const platform::PhotoExif exif =
      platform::ReadExifBlock(reinterpret_cast<const unsigned char*>(block.data()), block.size(), warnings);
  if (exif.orientation < 1 || exif.orientation > 8) parvel::fuzz::Broken("the orientation is one of 1 to 8");
  return 0;
}
