#include <string>

#include "platform/photo/photo_file.h"
#include "platform/photo/photo_png.h"
#include "platform/storage/files.h"

// The file is read the same way in every build; only DecodePhoto differs (the page decodes JPEG
// itself).
namespace platform {

Photo ReadPhotoFile(const std::filesystem::path& file, const PhotoTarget& target) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(file, kMaxPhotoFileBytes);
  } catch (const FileError& e) {
    throw PhotoError(e.what());
  }
  return DecodePhoto(bytes, file.filename().string(), target);
}

}  // namespace platform
