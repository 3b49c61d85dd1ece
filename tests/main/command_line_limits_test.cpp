// The command line as a careless or hostile user types it: every number outside its range (NaN
// and infinities included) is refused with the range named, a folder or a device is never read or
// written as a file, and the exit status says what happened.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// Runs `parvel ARGS` through the shell (fixed test strings only).
Outcome Parvel(const std::string& args, const std::string& prefix = "") {
  const std::string command = prefix + "'" + PARVEL_BINARY + "' " + args + " 2>&1";
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CommandLineLimits, NumbersOutOfRangeAreRefusedWithTheRange) {
  parvel::testing::TempFolder dir;
  const std::string sun = "sun --lon 7 --utc 1 ";
  const std::string render = "render --family 1 --product 0 --out " + (dir.path() / "a.png").string() + " ";
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      {sun + "--lat 91 --day 10 --time 12", "from -90 to 90"},
      {sun + "--lat nan --day 10 --time 12", "from -90 to 90"},
      {sun + "--lat 50 --day 400 --time 12", "from 1 to 366"},
      {sun + "--lat 50 --day 0 --time 12", "from 1 to 366"},
      {sun + "--lat 50 --day 10 --time nan", "from 0 to 24"},
      {sun + "--lat 50 --day 10 --time inf", "from 0 to 24"},
      {sun + "--lat 50 --day 10 --time 12 --north 1e39", "from -360 to 360"},
      {render + "--size nan,nan,nan", "from 0 to 100"},
      {render + "--size 3,inf,1", "from 0 to 100"},
      {render + "--time -1", "from 0 to 24"},
      {"run --frames 99999999999 --out " + dir.path().string(), "--frames"},
      {"run --frames 0 --out " + dir.path().string(), "--frames"},
      {"resellers --here nan,7", "--here wants LAT,LON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Parvel(c.args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "a.png"));
}

TEST(CommandLineLimits, FilesAreWhatTheySeemOrAClearError) {
  parvel::testing::TempFolder dir;
  fs::create_directory(dir.path() / "list.xml");
  fs::create_directory(dir.path() / "picture.png");
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      {"resellers --file " + (dir.path() / "list.xml").string(), "it is a folder"},
      {"resellers --file /dev/null", "it is a device"},
      {"render --family 1 --product 0 --out " + (dir.path() / "picture.png").string(), "it is a folder"},
      {"render --family 1 --product 0 --out /dev/null", "it is a device"},
      {"render --family 1 --product 0 --out " + dir.path().string() + "/", "names a folder"},
      {"run --frames 1 --settings " + (dir.path() / "none.json").string() + " --out " + dir.path().string(),
       "No such file"},
      {"run --frames 1 --lang xx --out " + dir.path().string(), "no texts in the language 'xx'"},
      {"catalogue --lang xx", "no texts in the language 'xx'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Parvel(c.args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("wrote"), std::string::npos) << r.output;
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "picture.png"));
}

// Each wrong input is refused with its true reason, not a silent success or a reason that
// misleads: a log that cannot be written, an empty name, a folder that is not content, a place
// that takes no files, a number out of its range.
TEST(CommandLineLimits, EachRefusalSaysTheTrueReason) {
  parvel::testing::TempFolder dir;
  fs::create_directory(dir.path() / "folder.log");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.log").c_str(), 0644), 0);
  const std::string sun = "sun --lat 50 --lon 7 --utc 1 --day 10 --time 12 ";
  const std::string render = "render --family 1 --product 0 ";
  const std::string png = " --out " + (dir.path() / "a.png").string();
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {sun + "--log " + (dir.path() / "folder.log").string(), "it is a folder"},
      {sun + "--log " + (dir.path() / "pipe.log").string(), "it is a pipe"},
      {sun + "--log /dev/full", "No space left on device"},
      {sun + "--log " + (dir.path() / "missing/dir/x.log").string(), "does not exist"},
      {"catalogue --log " + (dir.path() / "folder.log").string(), "it is a folder"},
      {"catalogue --log /dev/full", "No space left on device"},
      {"sun --lat 50 --lon 7 --utc 1 --day 0 --time 12", "from 1 to 366"},
      {"run --scene '' --out " + (dir.path() / "run").string(), "--scene needs the name of a start"},
      {"run --frames 1 --out ''", "--out needs a folder"},
      {"resellers --file ''", "--file needs a file name"},
      {"resellers --here 91,0", "latitude 91 is out of range (from -90 to 90)"},
      {"resellers --here 50,-181", "longitude -181 is out of range (from -180 to 180)"},
      {render + "--content /etc" + png, "/etc has no product families: it is not a content folder"},
      {render + "--content " + (dir.path() / "none").string() + png,
       "--content " + (dir.path() / "none").string() + ": no such folder"},
      {render + "--out /proc/self/mem", "the folder /proc/self takes no new files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Parvel(c.args);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // A log named in a folder that does not exist makes no folder.
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
  EXPECT_FALSE(fs::exists(dir.path() / "run"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder.log"));
  // A log the user can write to stays a success: a terminal or /dev/null, say.
  EXPECT_EQ(Parvel(sun + "--log /dev/null").exitCode, 0);
}

// `run --frames` fails when content could not load or its own files could not be written.
TEST(CommandLineLimits, RunExitStatusFollowsWhatHappened) {
  parvel::testing::TempFolder dir;
  const fs::path content = dir.path() / "content";
  fs::copy(PARVEL_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ofstream(content / "ui" / "MainMenu.json", std::ios::trunc) << "{\"name\": ";
  const Outcome broken =
      Parvel("run --frames 10 --content " + content.string() + " --out " + (dir.path() / "a").string());
  EXPECT_EQ(broken.exitCode, 1) << broken.output;
  EXPECT_NE(broken.output.find("could not be loaded"), std::string::npos) << broken.output;

  // A full disk: no file may grow (the signal that would stop the process is ignored).
  const Outcome full =
      Parvel("run --frames 10 --out " + (dir.path() / "b").string(), "trap '' XFSZ; ulimit -f 0; exec ");
  EXPECT_EQ(full.exitCode, 1) << full.output;
  EXPECT_NE(full.output.find("cannot write"), std::string::npos) << full.output;
}

// A second run into the same folder starts on a fresh phone again, unless told to keep the data.
TEST(CommandLineLimits, EachRunStartsOnAFreshPhoneUnlessToldToKeepTheData) {
  parvel::testing::TempFolder dir;
  const fs::path left = dir.path() / "data" / "left-by-an-earlier-run";
  // The folder is a run's own once a run has written it.
  ASSERT_EQ(Parvel("run --frames 1 --out " + dir.path().string()).exitCode, 0);
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    fs::create_directories(left.parent_path());
    std::ofstream(left) << "x";
    const Outcome r = Parvel(std::string("run --frames 2 ") + (keep ? "--keep-data " : "") + "--out " +
                             dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(fs::exists(left), keep);
  }
}

}  // namespace
