/*
 * Runs the built binary through the shell and judges it from outside, by its exit status and by
 * the log and analytics files left in the output folder.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// The command as a user runs it: the log shows the groups in order and the main screen.
TEST(RunCommand, StartsTheThreeGroupsAndWritesTheLog) {
  parvel::testing::TempFolder out;
  const std::string cmd =
      std::string(PARVEL_BINARY) + " run --frames 60 --out " + out.path().string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out.path() / "log.txt");
  std::stringstream s;
  s << in.rdbuf();
  const std::string log = s.str();
  // find gives npos, the largest value, for a missing line, so a missing ui would pass the
  // comparison below; both are asserted first.
  const auto ar = log.find("Scene loaded: AR"), ui = log.find("Scene loaded: ReleaseUI");
  ASSERT_NE(ar, std::string::npos);
  ASSERT_NE(ui, std::string::npos);
  EXPECT_LT(ar, ui);
  EXPECT_NE(log.find("Scene unloaded: ReleaseInit"), std::string::npos);
  EXPECT_NE(log.find("TrackScreenChangeMainMenu"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(out.path() / "data" / "analytics.jsonl"));
}

TEST(RunCommand, BadArgumentsFail) {
  const std::string cmd = std::string(PARVEL_BINARY) + " run --frames -3 >/dev/null 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  // Leaving out the subcommand has to fail as well.
  EXPECT_NE(std::system((std::string(PARVEL_BINARY) + " >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
