#pragma once
// A gallery in a folder of the file system: one subfolder per album. On a desktop the folder
// is the user's pictures folder; a headless run keeps it in the run's output. A second image
// with the same album and file name replaces the first (written atomically).
#include <filesystem>

#include "platform/services/gallery.h"

namespace platform {

class Permissions;

class FolderGallery : public Gallery {
 public:
  // With `permissions` (the device's), a save first asks for the storage permission and is
  // refused without it. An empty root refuses every save.
  explicit FolderGallery(std::filesystem::path root, Permissions* permissions = nullptr);

  Permission SaveImage(const std::string& pngBytes, const std::string& album,
                       const std::string& fileName) override;
  const std::filesystem::path& root() const { return root_; }
  // Where the last granted save went; empty before.
  const std::filesystem::path& lastSaved() const { return lastSaved_; }

  // The user's pictures folder: XDG_PICTURES_DIR, then its entry in user-dirs.dirs (under
  // XDG_CONFIG_HOME or ~/.config), then ~/Pictures. Empty without a home folder.
  static std::filesystem::path DesktopPicturesFolder();

 private:
  std::filesystem::path root_;
  Permissions* permissions_;
  std::filesystem::path lastSaved_;
};

}  // namespace platform
