// Files the app reads and writes: a folder, a device or a missing file is named as such; a write
// never replaces anything but a regular file; a process killed in the middle of a write leaves the
// old or the new file whole, and the next start clears what it left behind.
#include "platform/storage/files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/image.h"
#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "platform/services/analytics.h"
#include "platform/services/folder_gallery.h"
#include "platform/services/recorded_share_sheet.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_store.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir); }
  std::string Read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir = DataFolder::MakeTemporary("parvel-files");
};

template <typename F>
std::string Message(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST_F(Files, ReadingSaysWhatThePathIs) {
  std::ofstream(dir / "a.txt") << "bytes";
  EXPECT_EQ(ReadFileBytes(dir / "a.txt"), "bytes");
  EXPECT_NE(Message([&] { ReadFileBytes(dir); }).find("it is a folder"), std::string::npos);
  EXPECT_NE(Message([&] { ReadFileBytes("/dev/null"); }).find("it is a device"), std::string::npos);
  EXPECT_NE(Message([&] { ReadFileBytes(dir / "none"); }).find("No such file"), std::string::npos);
  EXPECT_NE(Message([&] { ReadFileBytes(dir / "a.txt", 3); }).find("more than 3 bytes"), std::string::npos);
}

// Outputs are written only as regular files: a folder or a device of that name is refused with a
// true reason and left as it was.
TEST_F(Files, WritesRefuseWhatIsNotARegularFile) {
  fs::create_directory(dir / "folder.png");
  RgbImage image(2, 2);
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> write;
  };
  const Case cases[] = {
      {"atomic", [](const fs::path& p) { WriteFileAtomically(p, "x"); }},
      {"in place", [](const fs::path& p) { WriteFileBytes(p, "x"); }},
      {"png", [&](const fs::path& p) { WritePng(image, p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_NE(Message([&] { c.write(dir / "folder.png"); }).find("it is a folder"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
    const std::string device = Message([&] { c.write("/dev/null"); });
    EXPECT_NE(device.find("it is a device"), std::string::npos) << device;
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
  EXPECT_NE(Message([&] { WritePng(image, dir / "sub/"); }).find("folder"), std::string::npos);
  WritePng(image, dir / "fine.png");
  EXPECT_TRUE(fs::is_regular_file(dir / "fine.png"));
}

// A link at the name of a file the app writes is never followed: what it names stays as it was.
// Whole files replace the link (a temporary renamed over it); appended files refuse it.
TEST_F(Files, NoWriteFollowsALinkAtItsName) {
  const fs::path victim = dir / "victim.txt";
  const std::string png = EncodePng(RgbImage(2, 2));
  std::ofstream(dir / "source.png", std::ios::binary) << png;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> write;
    bool replaced;  // the link becomes the app's file; otherwise the write is refused
    bool throws = false;
  };
  const Case cases[] = {
      {"a.txt", [](const fs::path& p) { WriteFileAtomically(p, "new"); }, true},
      {"b.txt", [](const fs::path& p) { WriteFileBytes(p, "new"); }, true},
      {"c.png", [](const fs::path& p) { WritePng(RgbImage(2, 2), p); }, true},
      {"outbox/d.eml", [&](const fs::path&) { DataFolder(dir).WriteAtomically("outbox/d.eml", "new"); },
       true},
      {"settings.json", [](const fs::path& p) { SettingsStore(p).SetInt("tutorial.step", 2); }, true},
      {"album/Image.png", [&](const fs::path&) { FolderGallery(dir).SaveImage(png, "album", "Image.png"); },
       true},
      {"shared/1-source.png",
       [&](const fs::path&) { RecordedShareSheet(dir / "shared").ShareFile(dir / "source.png"); }, true},
      {"log.txt",
       [](const fs::path& p) {
         Log log;
         log.SetEcho(false);
         log.SetFile(p);
         log.Write("a line");
         EXPECT_NE(log.fileError().find("it is a link"), std::string::npos) << log.fileError();
       },
       false},
      {"analytics.jsonl", [](const fs::path& p) { Analytics(p, nullptr).CustomEvent("event"); }, false},
      {"e.txt", [](const fs::path& p) { OutputFile(p, WriteMode::Replace).Write("new"); }, false, true},
      {"f.txt", [](const fs::path& p) { OutputFile(p, WriteMode::Append).Write("new"); }, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim, std::ios::trunc) << "keep me";
    const fs::path link = dir / c.name;
    fs::create_directories(link.parent_path());
    fs::create_symlink(victim, link);
    std::string error;
    try {
      c.write(link);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(Read(victim), "keep me");
    EXPECT_EQ(fs::is_symlink(link), !c.replaced) << error;
    if (c.throws) {
      EXPECT_NE(error.find("it is a link"), std::string::npos) << error;
    }
  }
}

// Files appended to (the log) may be a device such as /dev/null, but a write that fails is said.
TEST_F(Files, AppendedFilesTakeADeviceAndSayAFullDisk) {
  OutputFile(dir / "new.log", WriteMode::Append).Write("one\n");
  OutputFile(dir / "new.log", WriteMode::Append).Write("two\n");
  EXPECT_EQ(Read(dir / "new.log"), "one\ntwo\n");
  OutputFile("/dev/null", WriteMode::Append).Write("gone");
  EXPECT_NE(Message([] { OutputFile("/dev/full", WriteMode::Append).Write("x"); }).find("No space left"),
            std::string::npos);
  EXPECT_NE(Message([] { OutputFile("/dev/null", WriteMode::Replace); }).find("it is a device"),
            std::string::npos);
  EXPECT_NE(Message([&] { OutputFile(dir / "none" / "x.log", WriteMode::Append); }).find("does not exist"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "none"));
  EXPECT_NE(Message([&] { OutputFile(dir / "new.log", WriteMode::CreateNew); }).find("exists already"),
            std::string::npos);
}

TEST_F(Files, StaleTemporariesOfDeadProcessesAreRemoved) {
  // A process id that is certainly gone: a child that has been waited for.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(getpid());
  for (const std::string& name :
       std::vector<std::string>{"settings.json.tmp" + dead, ".Image.png." + dead + ".tmp",
                                "settings.json.tmp" + alive, "notes.tmp", "settings.json", "x.tmpabc"})
    std::ofstream(dir / name) << "x";
  DataFolder folder(dir);
  EXPECT_FALSE(fs::exists(dir / ("settings.json.tmp" + dead)));
  EXPECT_FALSE(fs::exists(dir / (".Image.png." + dead + ".tmp")));
  for (const std::string& name :
       std::vector<std::string>{"settings.json.tmp" + alive, "notes.tmp", "settings.json", "x.tmpabc"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
}

// In a folder of the user's (a picture's), only the temporaries of that one name are ours; in the
// data folder, those of every folder below it are (outbox/, a gallery's album).
TEST_F(Files, StaleTemporariesAreRemovedWhereTheyAreOurs) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(getpid());
  for (const std::string& name :
       std::vector<std::string>{".x.png." + dead + ".tmp", ".x.png." + alive + ".tmp",
                                ".y.png." + dead + ".tmp", "x.png.tmp" + dead, ".x.png.notes.tmp"})
    std::ofstream(dir / name) << "x";
  EXPECT_EQ(RemoveStaleTemporariesOf(dir / "x.png"), 1);
  EXPECT_FALSE(fs::exists(dir / (".x.png." + dead + ".tmp")));
  for (const std::string& name : std::vector<std::string>{
           ".x.png." + alive + ".tmp", ".y.png." + dead + ".tmp", "x.png.tmp" + dead, ".x.png.notes.tmp"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;

  const fs::path deep = dir / "data" / "gallery" / "Parvel";
  fs::create_directories(deep);
  fs::create_directories(dir / "data" / "outbox");
  std::ofstream(deep / (".Image.png." + dead + ".tmp")) << "x";
  std::ofstream(dir / "data" / "outbox" / (".price-request-1-1.eml." + dead + ".tmp")) << "x";
  DataFolder folder(dir / "data");
  EXPECT_TRUE(fs::is_empty(deep));
  EXPECT_TRUE(fs::is_empty(dir / "data" / "outbox"));
}

// Runs `work` in a child process with PARVEL_KILL_AT=point and expects it to die there.
void KilledAt(const std::string& point, const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    ::setenv("PARVEL_KILL_AT", point.c_str(), 1);
    work();
    _exit(3);  // the point was not reached
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << point << ": status " << status;
}

// The settings store killed at each point of its write: the next start reads the old or the new
// values whole and finds no temporary file left.
TEST_F(Files, SettingsWriteKilledAtEachPointLeavesOldOrNew) {
  struct Case {
    const char* point;
    int expected;
  };
  const Case cases[] = {{"write:settings.json:partial", 1},
                        {"write:settings.json:written", 1},
                        {"write:settings.json:renamed", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    fs::remove_all(dir);
    const fs::path file = dir / "settings.json";
    {
      DataFolder folder(dir);
      SettingsStore store(file);
      store.SetInt("tutorial.step", 1);
      store.SetInt("other", 5);
    }
    KilledAt(c.point, [&] {
      SettingsStore store(file);
      store.SetInt("tutorial.step", 2);
    });
    DataFolder folder(dir);  // the next start
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("tutorial.step"), c.expected);
    EXPECT_EQ(store.GetInt("other"), 5);
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename(), "settings.json") << "left behind: " << e.path();
  }
}

// The same for a screenshot: saved to the gallery's album and written as a picture file.
TEST_F(Files, PictureWriteKilledMidwayLeavesTheOldPictureWhole) {
  const RgbImage before(4, 4), after(8, 8);
  const fs::path album = dir / "gallery" / "Parvel";
  struct Case {
    const char* label;
    std::function<void(const RgbImage&)> write;
    fs::path file;
  };
  const Case cases[] = {
      {"gallery",
       [&](const RgbImage& image) {
         FolderGallery(dir / "gallery").SaveImage(EncodePng(image), "Parvel", "Image.png");
       },
       album / "Image.png"},
      {"picture", [&](const RgbImage& image) { WritePng(image, dir / "Image.png"); }, dir / "Image.png"},
  };
  for (const auto& c : cases) {
    for (const char* point : {"write:Image.png:partial", "write:Image.png:written"}) {
      SCOPED_TRACE(std::string(c.label) + " " + point);
      c.write(before);
      KilledAt(point, [&] { c.write(after); });
      DataFolder folder(c.file.parent_path());  // the next start
      EXPECT_EQ(ReadPng(c.file).width, 4);
      for (const auto& e : fs::directory_iterator(c.file.parent_path()))
        if (!e.is_directory()) {
          EXPECT_EQ(e.path().filename(), "Image.png");
        }
    }
  }
}

}  // namespace
}  // namespace platform
