// `parvel run --out DIR` removes only what a run wrote: a folder it made (or found empty) is
// marked as its own; any other folder with something in it is refused and left as it was.
#include "session/run_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using parvel::RunFolder;

// Makes the parent folders first, because an ofstream does not create them and would silently
// write nothing. The stream is a temporary, so the file is closed and on disk before the next
// statement looks at it.
void Touch(const fs::path& file, const std::string& text = "x") {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Each case prepares a folder its own way, calls Prepare once more and then looks at the disk.
// Prepare answers with an empty string when it takes the folder and with the reason when it
// refuses, so `taken` is compared with `refused.empty()`.
TEST(RunFolder, ClearsOnlyAFolderOfItsOwnAndRefusesAUsersFolder) {
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> before;
    bool taken;
    std::vector<const char*> kept;  // still there afterwards
    std::vector<const char*> gone;
    // Part of the expected reason. The empty default is found at position 0 of any string, so
    // cases that are taken need not set it.
    const char* says = "";
  };
  const Case cases[] = {
      {"a new folder", [](const fs::path&) {}, true, {}, {}},
      {"an empty folder", [](const fs::path& out) { fs::create_directories(out); }, true, {}, {}},
      {"a user's folder",
       [](const fs::path& out) {
         Touch(out / "notes.txt");
         Touch(out / "frames" / "holiday.png");
         Touch(out / "data" / "taxes.ods");
       },
       false,
       {"notes.txt", "frames/holiday.png", "data/taxes.ods"},
       {},
       "holds files that no run wrote"},
      {"a user's folder with a log",
       [](const fs::path& out) {
         // A run writes a log.txt too, but thesis.tex is a foreign name, and with no marker in the
         // folder that name is enough for a refusal.
         Touch(out / "log.txt");
         Touch(out / "thesis.tex");
       },
       false,
       {"log.txt", "thesis.tex"},
       {},
       "holds files that no run wrote"},
      {"a run's folder",
       [](const fs::path& out) {
         // This first call leaves the marker, by which the call in the loop below knows the folder
         // as a run's own. Even then clearing goes by name, so the user's extra file stays.
         ASSERT_EQ(RunFolder::Prepare(out, false), "");
         Touch(out / "log.txt");
         Touch(out / "summary.txt");
         Touch(out / "frames" / "menu.png");
         Touch(out / "data" / "settings.json");
         Touch(out / "kept-by-the-user.txt");
       },
       true,
       {"kept-by-the-user.txt"},
       {"log.txt", "summary.txt", "frames", "data"}},
      // Written before folders were marked: nothing but a run's own names, its log among them.
      {"an earlier version's run folder",
       [](const fs::path& out) {
         Touch(out / "log.txt");
         Touch(out / "frames" / "menu.png");
         Touch(out / "shared" / "1-Image.png");
       },
       true,
       {},
       {"log.txt", "frames", "shared"}},
      {"a file",
       [](const fs::path& out) {
         fs::create_directories(out.parent_path());
         // Here `out` itself is the file. No marker can lie beneath it, so the marker check below
         // comes out false, as for the other refusals.
         Touch(out);
       },
       false,
       {},
       {},
       "it is a file, not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    parvel::testing::TempFolder dir;
    // Only named here, not created, so the first case shows Prepare making the folder itself.
    const fs::path out = dir.path() / "out";
    c.before(out);
    const std::string refused = RunFolder::Prepare(out, false);
    EXPECT_EQ(refused.empty(), c.taken) << refused;
    EXPECT_NE(refused.find(c.says), std::string::npos) << refused;
    // The marker appears exactly when the folder is taken; a refused folder must not gain one, or
    // the next run would treat it as its own.
    EXPECT_EQ(fs::is_regular_file(out / RunFolder::kMarker), c.taken);
    EXPECT_TRUE(fs::exists(out));
    for (const char* name : c.kept) EXPECT_TRUE(fs::exists(out / name)) << name;
    for (const char* name : c.gone) EXPECT_FALSE(fs::exists(out / name)) << name;
  }
}

TEST(RunFolder, KeepsTheDataWhenAskedAndRemovesALinkNotWhatItNames) {
  parvel::testing::TempFolder dir;
  const fs::path out = dir.path() / "out", elsewhere = dir.path() / "elsewhere";
  ASSERT_EQ(RunFolder::Prepare(out, false), "");
  Touch(out / "data" / "settings.json");
  Touch(elsewhere / "precious.txt");
  // A link stands where a run keeps its pictures; clearing must drop the link without descending
  // into the folder it names.
  fs::create_directory_symlink(elsewhere, out / "frames");
  EXPECT_EQ(RunFolder::Prepare(out, true), "");
  EXPECT_TRUE(fs::exists(out / "data" / "settings.json"));
  // symlink_status looks at the link itself. A plain exists follows it and would also say false
  // for a link left dangling after its target was deleted.
  EXPECT_FALSE(fs::exists(fs::symlink_status(out / "frames")));
  EXPECT_TRUE(fs::exists(elsewhere / "precious.txt"));
}

// Through the command: `--out` a user's folder is refused with a non-zero exit, and a run's own
// files that are links to someone's files are replaced, never written through.
TEST(RunFolder, TheCommandRefusesAUsersFolderAndWritesNoLinkThrough) {
  parvel::testing::TempFolder dir;
  const fs::path user = dir.path() / "home", out = dir.path() / "out", victim = dir.path() / "victim.txt";
  Touch(user / "notes.txt", "mine");
  Touch(victim, "keep me");
  Touch(dir.path() / "short.json", R"({"steps": [{"do": "wait", "frames": 2}]})");
  const auto run = [&](const fs::path& folder) {
    const std::string command = "'" + std::string(PARVEL_BINARY) + "' run --scenario '" +
                                (dir.path() / "short.json").string() + "' --out '" + folder.string() +
                                "' >'" + (dir.path() / "said.txt").string() + "' 2>&1";
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
    // A command ended by a signal becomes -1, so it cannot pass for a refusal.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(user), 2);
  EXPECT_TRUE(fs::exists(user / "notes.txt"));
  EXPECT_FALSE(fs::exists(user / "log.txt"));
  EXPECT_FALSE(fs::exists(user / RunFolder::kMarker));

  // The first run creates and marks the folder, which is why the second run accepts it with the
  // links inside.
  ASSERT_EQ(run(out), 0);
  for (const char* name : {"summary.txt", "analytics.jsonl", "log.txt"}) {
    fs::remove(out / name);
    fs::create_symlink(victim, out / name);
  }
  ASSERT_EQ(run(out), 0);
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // All three links name this one file, so writing through any of them would show here.
  EXPECT_EQ(text, "keep me");
  for (const char* name : {"summary.txt", "analytics.jsonl", "log.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / name)));
  }
}

}  // namespace
