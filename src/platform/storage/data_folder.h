#pragma once
// The app's persistent data folder (a setting; a per-run temporary folder in tests).
#include <filesystem>
#include <string>

#include "platform/storage/files.h"

namespace platform {

class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path path);
  const std::filesystem::path& path() const { return path_; }
  // A file inside the folder; a name that would leave the folder is refused.
  std::filesystem::path File(const std::string& name) const;
  // Writes all bytes to a temporary name beside the target, then renames it over the target
  // (making the folders below this one that the name needs).
  void WriteAtomically(const std::string& name, const std::string& bytes) const;
  // A fresh temporary folder (for tests), removed by RemoveTemporary.
  static std::filesystem::path MakeTemporary(const std::string& prefix = "parvel");

 private:
  std::filesystem::path path_;
};

}  // namespace platform
