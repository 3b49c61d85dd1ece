/*
 * Runs the built program's sun subcommand as a child process and checks its standard output and
 * exit code. One helper starts it through the shell and gathers both; the tests then compare the
 * text exactly for known places and times, or require a non-zero code for bad options.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace {

struct CommandResult {
  int code;
  std::string out;
};

// The arguments are pasted into a shell command, which splits them at spaces. Standard error is
// discarded, so out holds standard output alone. The code is -1 when the pipe can't be opened or
// the shell didn't exit normally.
CommandResult Parvel(const std::string& args) {
  const std::string command = std::string(PARVEL_BINARY) + " sun " + args + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 256> buf;
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Without a newline, find gives npos and substr returns the whole string.
std::string FirstLine(const std::string& s) {
  return s.substr(0, s.find('\n'));
}

// The first line is exactly altitude, azimuth (two decimals) and the compass word; a sun below
// the horizon has a negative altitude. The engine's own angles only with --verbose.
TEST(SunCommand, PrintsWhereTheSunStands) {
  // With --north 200 the azimuth is 178.01 + 200 - 360 = 18.01. 21 June 2026 is day 172, so --date
  // and --day print the same line.
  const std::pair<const char*, const char*> cases[] = {
      {"--lat 50.08 --lon 14.42 --utc 1 --day 172 --time 12", "altitude=63.35 azimuth=178.01 direction=S"},
      {"--lat 50.08 --lon 14.42 --utc 1 --day 172 --time 21",
       "altitude=-5.98 azimuth=318.45 direction=NW (below the horizon)"},
      {"--lat 0 --lon 0 --utc 0 --day 80 --time 12", "altitude=88.17 azimuth=82.85 direction=E"},
      {"--lat 50.08 --lon 14.42 --utc 1 --day 172 --time 12 --north 200",
       "altitude=63.35 azimuth=18.01 direction=NNE"},
      {"--lat 50.08 --lon 14.42 --utc 1 --date 2026-06-21 --time 12",
       "altitude=63.35 azimuth=178.01 direction=S"},
      {"--lat 50.08 --lon 14.42 --utc 1 --day 1 --time 12",
       "altitude=16.91 azimuth=178.56 direction=S"},
      {"--lat 50.08 --lon 14.42 --utc 1 --day 172 --time 9", "altitude=45.58 azimuth=109.51 direction=ESE"},
  };
  for (auto [args, line] : cases) {
    const CommandResult r = Parvel(args);
    EXPECT_EQ(r.code, 0) << args;
    EXPECT_EQ(r.out, std::string(line) + "\n") << args;
  }
  const CommandResult night = Parvel("--lat 50.08 --lon 14.42 --utc 1 --day 172 --time 21 --verbose");
  EXPECT_EQ(FirstLine(night.out), "altitude=-5.98 azimuth=318.45 direction=NW (below the horizon)");
  // The light's pitch stays at 0 although the sun is 5.98 degrees down, while its yaw still
  // follows the azimuth.
  EXPECT_NE(night.out.find("sceneLight pitch=0.00 yaw=318.45 roll=0.00"), std::string::npos) << night.out;
  EXPECT_NE(night.out.find("lensFlare brightness=0.00"), std::string::npos) << night.out;
  const CommandResult west = Parvel("--lat -33.87 --lon -151.21 --utc -10 --day 355 --time 15");
  EXPECT_EQ(west.code, 0);
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(west.out.rfind("altitude=", 0), 0u) << west.out;
}

TEST(SunCommand, MissingOrBadOptionsFail) {
  EXPECT_NE(Parvel("--lat 50 --lon 14 --utc 1 --day 172").code, 0);
  EXPECT_NE(Parvel("--lat 50 --lon 14 --utc 1 --day 0 --time 12").code, 0);  // 1 is 1 January
  EXPECT_NE(Parvel("--lat 50 --lon 14 --utc 1 --date 2026-02-30 --time 12").code, 0);
  // Day 3 and 3 January agree, yet giving both options is still refused.
  EXPECT_NE(Parvel("--lat 50 --lon 14 --utc 1 --day 3 --date 2026-01-03 --time 12").code, 0);
  EXPECT_NE(Parvel("--lat fifty --lon 14 --utc 1 --day 172 --time 12").code, 0);
  EXPECT_NE(Parvel("--lat 50 --lon 14 --utc 1 --day 172 --time 12 --content /nonexistent").code, 0);
}

}  // namespace
