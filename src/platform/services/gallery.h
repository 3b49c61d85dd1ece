#pragma once
// The photo gallery: saves a PNG into a named album. The gallery asks for the storage
// permission itself and answers with the permission result; a phone build binds its own.
#include <string>
#include <string_view>

namespace platform {

class Gallery {
 public:
  enum class Permission { Denied, Granted, ShouldAsk };

  virtual ~Gallery() = default;
  // Saves the PNG bytes as `fileName` in `album`. Album and file name are plain names (no
  // folders); anything else is std::invalid_argument.
  virtual Permission SaveImage(const std::string& pngBytes, const std::string& album,
                               const std::string& fileName) = 0;

  // "Denied", "Granted" or "ShouldAsk".
  static std::string_view PermissionName(Permission p) {
    switch (p) {
      case Permission::Granted:
        return "Granted";
      case Permission::ShouldAsk:
        return "ShouldAsk";
      case Permission::Denied:
        break;
    }
    return "Denied";
  }
};

}  // namespace platform
