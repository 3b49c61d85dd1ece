// The gallery and the share sheets of desktops and headless runs: what lands where, what a
// refusal looks like, and that a shared file reaches the opener as one untouched argument.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/device/permissions.h"
#include "platform/log/log.h"
#include "platform/services/desktop_share_sheet.h"
#include "platform/services/folder_gallery.h"
#include "platform/services/recorded_share_sheet.h"
#include "platform/storage/data_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::Gallery;

// A file that cannot be opened gives an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Sorted because a directory iterator promises no order. Hidden names are listed too, so a
// leftover dot-file temporary would fail the comparisons.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  // Only the first call for a name saves the old value; a second one would otherwise save the
  // test's own value and restore that. A value of nullopt unsets the variable.
  void Set(const char* name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      // Copied into a string at once, since the pointer from getenv may not survive the setenv
      // below.
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  // The value before the first Set; nullopt means the variable was not set at all, which differs
  // from an empty one.
  std::map<std::string, std::optional<std::string>> saved_;
};

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() : dir_(platform::DataFolder::MakeTemporary("services")) {}
  // The error_code overloads keep cleanup from throwing out of a destructor. Only the mode of dir_
  // itself is reset, so a test that locks a folder below it has to unlock that one.
  ~ServicesTest() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// A second image with the same album and file name replaces the first; nothing else is left.
TEST_F(ServicesTest, GallerySavesIntoTheAlbumAndTheSecondSaveWins) {
  platform::SimulatedPermissions permissions;
  platform::FolderGallery gallery(dir_ / "Pictures", &permissions);
  platform::LogCapture log;
  EXPECT_EQ(gallery.SaveImage("first", "Parvel", "Image.png"), Gallery::Permission::Granted);
  EXPECT_EQ(gallery.SaveImage("second", "Parvel", "Image.png"), Gallery::Permission::Granted);
  EXPECT_EQ(ReadAll(dir_ / "Pictures/Parvel/Image.png"), "second");
  EXPECT_EQ(Entries(dir_ / "Pictures/Parvel"), std::vector<std::string>{"Image.png"});
  EXPECT_EQ(gallery.lastSaved(), dir_ / "Pictures/Parvel/Image.png");
  // The permission was asked for once and kept.
  EXPECT_EQ(permissions.requests().size(), 1u);
  EXPECT_EQ(Gallery::PermissionName(Gallery::Permission::ShouldAsk), "ShouldAsk");
}

TEST_F(ServicesTest, GalleryRefusalsAreDeniedAndWriteNothing) {
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // gallery meets it.
  std::ofstream(dir_ / "file") << "a file where the pictures folder should be";
  {
    // The album folder cannot be made inside a file.
    platform::FolderGallery gallery(dir_ / "file");
    platform::LogCapture log;
    EXPECT_EQ(gallery.SaveImage("png", "Parvel", "Image.png"), Gallery::Permission::Denied);
    EXPECT_TRUE(log.Contains("Gallery: cannot create"));
  }
  {
    // A pictures folder the user may not write in.
    fs::create_directories(dir_ / "locked");
    // Readable and enterable but not writable: the folder is found, yet no album can be made in
    // it.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    platform::FolderGallery gallery(dir_ / "locked");
    platform::LogCapture log;
    // Root is not held back by permission bits, so the save would succeed there and the check is
    // skipped.
    if (::geteuid() != 0) {
      EXPECT_EQ(gallery.SaveImage("png", "Parvel", "Image.png"), Gallery::Permission::Denied);
    }
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
  }
  {
    platform::SimulatedPermissions permissions;
    // With the answer "no", the save has to stop before it touches the disk: not even the Pictures
    // folder is made, and lastSaved stays empty.
    permissions.SetAnswer(false);
    platform::FolderGallery gallery(dir_ / "Pictures", &permissions);
    platform::LogCapture log;
    EXPECT_EQ(gallery.SaveImage("png", "Parvel", "Image.png"), Gallery::Permission::Denied);
    EXPECT_FALSE(fs::exists(dir_ / "Pictures"));
    EXPECT_TRUE(gallery.lastSaved().empty());
  }
  EXPECT_EQ(platform::FolderGallery({}).SaveImage("png", "Parvel", "Image.png"), Gallery::Permission::Denied);
}

// A bad name is an error of the caller and throws, unlike the refusals above, which return Denied.
// The backslash is refused too, though POSIX allows it in a file name.
TEST_F(ServicesTest, GalleryNamesArePlainNames) {
  platform::FolderGallery gallery(dir_);
  for (const auto& [album, file] : std::vector<std::pair<std::string, std::string>>{{"", "Image.png"},
                                                                                    {"..", "Image.png"},
                                                                                    {"a/b", "Image.png"},
                                                                                    {"Parvel", "../x.png"},
                                                                                    {"Parvel", "."},
                                                                                    {"Parvel", ""},
                                                                                    {"Parvel", "x\\y.png"}})
    EXPECT_THROW(gallery.SaveImage("png", album, file), std::invalid_argument) << album << " " << file;
  // Checked after all cases: a good album with a bad file name, such as "Parvel" and "../x.png",
  // must not leave an empty album behind.
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{});
}

TEST_F(ServicesTest, DesktopPicturesFolder) {
  ScopedEnv env;
  const fs::path home = dir_ / "home";
  fs::create_directories(home / ".config");
  // HOME points into the test folder and both XDG variables are cleared, so the settings of
  // whoever runs the tests cannot change the results.
  env.Set("HOME", home.string());
  env.Set("XDG_CONFIG_HOME", std::nullopt);
  env.Set("XDG_PICTURES_DIR", std::nullopt);
  const fs::path dirs = home / ".config/user-dirs.dirs";
  struct Case {
    const char* userDirs;  // null: no file
    fs::path expected;
  };
  // In order: no file gives the default below HOME; $HOME is expanded and a comment line skipped;
  // an absolute path is taken as it is; a relative one is ignored in favour of the default.
  for (const Case& c : std::vector<Case>{
           {nullptr, home / "Pictures"},
           {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
           {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
           {"XDG_PICTURES_DIR=\"relative/no\"\n", home / "Pictures"},
       }) {
    // Clears the previous case's file, so the null case really has none; removing a missing file
    // is no error.
    fs::remove(dirs);
    if (c.userDirs) std::ofstream(dirs) << c.userDirs;
    EXPECT_EQ(platform::FolderGallery::DesktopPicturesFolder(), c.expected) << (c.userDirs ? c.userDirs : "");
  }
  // The variable is enough by itself: the file left by the last case holds only the unusable
  // relative entry.
  env.Set("XDG_PICTURES_DIR", "/data/pictures");
  EXPECT_EQ(platform::FolderGallery::DesktopPicturesFolder(), "/data/pictures");
  env.Set("XDG_PICTURES_DIR", std::nullopt);
  // Without HOME there is neither a configuration file to find nor a default to build, so the
  // result is an empty path.
  env.Set("HOME", std::nullopt);
  EXPECT_EQ(platform::FolderGallery::DesktopPicturesFolder(), fs::path());
}

// Each share keeps the file as it was then, even when the app overwrites it afterwards.
TEST_F(ServicesTest, RecordedShareKeepsWhatWasShared) {
  platform::RecordedShareSheet sheet(dir_ / "shared");
  const fs::path image = dir_ / "Image.png";
  platform::LogCapture log;
  std::ofstream(image) << "first";
  sheet.ShareFile(image);
  // Rewrites the same file in place, so a hard or symbolic link instead of a copy would now read
  // "second".
  std::ofstream(image) << "second";
  sheet.ShareFile(image);
  sheet.ShareFile(dir_ / "missing.png");
  // ASSERT, because the indexing below would run past the end of a shorter list. The missing file
  // counts as a share too, with an empty copy path.
  ASSERT_EQ(sheet.shares().size(), 3u);
  EXPECT_EQ(ReadAll(sheet.shares()[0].copy), "first");
  EXPECT_EQ(ReadAll(sheet.shares()[1].copy), "second");
  // The number in front counts from one, so index 1 gives "2-Image.png" and shares of the same
  // name stay apart.
  EXPECT_EQ(sheet.shares()[1].copy, dir_ / "shared/2-Image.png");
  EXPECT_TRUE(sheet.shares()[2].copy.empty());
  EXPECT_TRUE(log.Contains("Share: " + image.string()));
  EXPECT_TRUE(log.Contains("Share: no such file: "));
}

// The opener gets the file's absolute path as its only argument, untouched by any shell.
TEST_F(ServicesTest, DesktopShareHandsTheFileToTheOpener) {
  const fs::path record = dir_ / "args.txt";
  const fs::path opener = dir_ / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '"
                        << record.string() << ".part' '" << record.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  // A leading dash could pass for an option, the space would split the argument, and a shell would
  // run the touch or trip over the quote.
  const fs::path shared = dir_ / "-a b;$(touch pwned)'.png";
  std::ofstream(shared) << "png";
  platform::LogCapture log;
  {
    platform::DesktopShareSheet sheet(opener);
    sheet.ShareFile(dir_ / "missing.png");
    const auto cwd = fs::current_path();
    // Makes the bare file name resolve, to show that a relative path is turned into an absolute
    // one. The working directory belongs to the whole process, so it is put back right after the
    // call.
    fs::current_path(dir_);
    sheet.ShareFile(shared.filename());
    fs::current_path(cwd);
    // Waits at most 500 times 10 ms, about five seconds. On a timeout the record reads as empty
    // and the comparison below fails.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadAll(record), "1|" + shared.string());
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_TRUE(log.Contains("Share: no such file: "));
  // Braces, because with parentheses this would declare a function. An empty opener path means
  // that the share is only logged.
  platform::DesktopShareSheet none{fs::path()};
  none.ShareFile(shared);
  EXPECT_TRUE(log.Contains("Share (no xdg-open): "));
}

// A write goes through a hidden temporary beside the target: none is left, after success or
// after a failed rename, and a failure keeps what was there.
TEST_F(ServicesTest, AtomicWriteLeavesNoTemporaryFile) {
  platform::WriteFileAtomically(dir_ / "Image.png", "one");
  platform::WriteFileAtomically(dir_ / "Image.png", "two");
  EXPECT_EQ(ReadAll(dir_ / "Image.png"), "two");
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"Image.png"});
  // A folder in the way: the rename fails.
  fs::create_directories(dir_ / "busy/inside");
  EXPECT_THROW(platform::WriteFileAtomically(dir_ / "busy", "three"), std::runtime_error);
  // Names sort by byte, so the capital "I" comes before "b".
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"Image.png", "busy"}));
  // Here the parent is a regular file, so even the temporary beside the target cannot be made.
  EXPECT_THROW(platform::WriteFileAtomically(dir_ / "Image.png/x", "four"), std::runtime_error);
  EXPECT_EQ(ReadAll(dir_ / "Image.png"), "two");
}

}  // namespace
