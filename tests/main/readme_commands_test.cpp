// Every `parvel` command the README shows in its code blocks works as written: run from a
// folder of its own (where the outputs land, with the packaged content beside it as in the
// repository), it ends well and warns of nothing it had to change. Pictures are drawn small where
// the size is not part of what the command shows.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_parvel.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The commands of the README's indented code blocks, continued lines joined.
std::vector<std::string> ReadmeCommands() {
  std::ifstream in(fs::path(PARVEL_SOURCE_DIR) / "README.md");
  std::vector<std::string> commands;
  std::string line, pending;
  bool blank = true, inBlock = false;
  while (std::getline(in, line)) {
    const bool indented = line.rfind("    ", 0) == 0;
    if (line.find_first_not_of(' ') == std::string::npos) {
      blank = true;
      continue;
    }
    inBlock = indented && (inBlock || blank);
    blank = false;
    if (!inBlock) continue;
    std::string text = line.substr(line.find_first_not_of(' '));
    if (!pending.empty()) text = pending + " " + text;
    pending.clear();
    if (!text.empty() && text.back() == '\\') {
      pending = text.substr(0, text.size() - 1);
      continue;
    }
    if (text.rfind("build/release/parvel ", 0) == 0) commands.push_back(text.substr(21));
  }
  return commands;
}

TEST(Readme, EveryParvelCommandItShowsWorks) {
  const std::vector<std::string> commands = ReadmeCommands();
  ASSERT_FALSE(commands.empty()) << "no parvel command found in the README";
  parvel::testing::TempFolder dir;
  fs::create_directory_symlink(PARVEL_CONTENT_DIR, dir.path() / "content");
  const fs::path here = fs::current_path();
  fs::current_path(dir.path());
  for (std::string args : commands) {
    SCOPED_TRACE(args);
    // Scenarios tap the screen at pixels: their runs keep the phone's size.
    const bool picture = args.rfind("render ", 0) == 0 || args.rfind("model ", 0) == 0 ||
                         args.rfind("shade ", 0) == 0 ||
                         (args.rfind("designs ", 0) == 0 && args.find(" --render ") != std::string::npos);
    if (picture) args += " --width 270 --height 480";
    int status = -1;
    const std::string out = parvel::testing::RunParvel(args, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(out.find("outside"), std::string::npos) << "the example asks for a value the model refuses:\n"
                                                      << out;
    EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
  }
  fs::current_path(here);
}

}  // namespace
