/*
 * Saves pictures as files in an album folder under a root, and works out the desktop's pictures
 * folder that can serve as that root. SaveImage checks the names, then the permission, then the
 * folder, and only then writes. A bad name throws, while a refused permission, an empty root or a
 * failed write is logged and returned as Denied.
 */
#include "platform/services/folder_gallery.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/device/permissions.h"
#include "platform/log/log.h"
#include "platform/storage/data_folder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A name of one folder entry: no separators, not "." or "..", nothing the file system treats
// specially.
void CheckPlainName(const std::string& name, const char* what) {
  // The names become path parts, so ".." or a separator could lead out of the root. A NUL would
  // cut the name short in system calls.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
      name.find('\0') != std::string::npos)
    throw std::invalid_argument(std::string("gallery: the ") + what + " must be a plain name: " + name);
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/..." or an absolute path.
fs::path PicturesEntry(const fs::path& file, const fs::path& home) {
  std::ifstream in(file);
  std::string line;
  fs::path found;
  // A file that cannot be opened ends the loop at once and gives an empty path. Commented or
  // unquoted lines are skipped, and of several usable entries the last one wins.
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
      value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // "$HOMER/x" is turned down because the sixth character is not a slash.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      // The slash is dropped too: "$HOME/Bilder" gives "Bilder" from index 6. Joining "/Bilder"
      // instead would replace home, as an absolute right side does. A bare "$HOME" leaves an empty
      // rest.
      if (!home.empty()) found = home / value.substr(value.size() > 5 ? 6 : 5);
    } else if (!value.empty() && value.front() == '/') {
      found = value;
    }
  }
  return found.lexically_normal();
}

}  // namespace

FolderGallery::FolderGallery(fs::path root, Permissions* permissions)
    : root_(std::move(root)), permissions_(permissions) {}

Gallery::Permission FolderGallery::SaveImage(const std::string& pngBytes, const std::string& album,
                                             const std::string& fileName) {
  CheckPlainName(album, "album");
  CheckPlainName(fileName, "file name");
  // Without a Permissions object no check is made. Otherwise the answer is read again after the
  // request, and a refusal ends the save before any folder is created.
  if (permissions_ && !permissions_->HasUserAuthorizedPermission(permission::kExternalStorageWrite)) {
    permissions_->RequestUserPermission(permission::kExternalStorageWrite);
    if (!permissions_->HasUserAuthorizedPermission(permission::kExternalStorageWrite)) {
      LogLine("Gallery: storage permission refused");
      return Permission::Denied;
    }
  }
  if (root_.empty()) {
    LogLine("Gallery: no pictures folder");
    return Permission::Denied;
  }
  const fs::path folder = root_ / album;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // An existing folder is no error for create_directories, so later saves to the same album pass
  // here.
  if (ec || !fs::is_directory(folder)) {
    LogLine("Gallery: cannot create " + folder.string() + (ec ? ": " + ec.message() : ""));
    return Permission::Denied;
  }
  const fs::path file = folder / fileName;
  try {
    // A picture a killed process was saving under this name.
    RemoveStaleTemporariesOf(file);
    WriteFileAtomically(file, pngBytes);
  } catch (const std::exception& e) {
    LogLine(std::string("Gallery: ") + e.what());
    return Permission::Denied;
  }
  lastSaved_ = file;
  LogLine("Gallery: saved " + file.string());
  return Permission::Granted;
}

// Tries the environment variable, then the user-dirs.dirs entry, then Pictures under home.
// Relative values are ignored at each step, and without a usable HOME the result can be empty,
// which SaveImage answers with Denied when it is the root.
fs::path FolderGallery::DesktopPicturesFolder() {
  if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && dir[0] == '/') return dir;
  const char* homeText = std::getenv("HOME");
  const fs::path home = homeText && homeText[0] == '/' ? fs::path(homeText) : fs::path();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path configDir = config && config[0] == '/' ? fs::path(config)
                             : home.empty()             ? fs::path()
                                                        : home / ".config";
  if (!configDir.empty()) {
    const fs::path entry = PicturesEntry(configDir / "user-dirs.dirs", home);
    if (!entry.empty()) return entry;
  }
  if (home.empty()) return {};
  return home / "Pictures";
}

}  // namespace platform
