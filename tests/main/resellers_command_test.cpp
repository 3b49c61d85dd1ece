/*
 * Runs the built binary's `resellers` command through a shell and checks its exit code and the
 * lines it prints. The tests share no changing state: each call of RunResellers starts a new
 * process and returns a new Result. A fixture of three resellers serves for order, search and
 * refused positions, while the packaged list is read when no file is named.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Result {
  // Stays -1 when the pipe cannot be opened, and is set to -1 when the shell did not exit
  // normally.
  int exitCode = -1;
  std::vector<std::string> lines;
};

// Runs `parvel resellers` with these arguments (fixed test strings, single-quoted).
Result RunResellers(const std::vector<std::string>& args) {
  std::string command = std::string("'") + PARVEL_BINARY + "' resellers";
  // The quotes keep "SUD ROLLLADEN" one argument and pass an empty position as an argument of its
  // own. An argument must not hold a single quote.
  for (const auto& a : args) command += " '" + a + "'";
  command += " 2>/dev/null";
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[1024];
  std::string line;
  while (fgets(buffer, sizeof buffer, pipe)) {
    line += buffer;
    // fgets returns at most 1023 characters, so a longer line arrives in pieces and is stored once
    // its line break is read.
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      r.lines.push_back(line);
      line.clear();
    }
  }
  int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const std::string kSmall = PARVEL_TEST_FIXTURES "/resellers_small.xml";

TEST(ResellersCommand, FileOrderWithoutAPosition) {
  auto r = RunResellers({"--file", kSmall});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"Nord Markisen | Hafenstraße 1 Kiel | ? km",
                                               "Komma GmbH | Komma-Weg 2 Bonn | ? km",
                                               "Süd Rollläden | Marktplatz 3 Siegen | ? km"}));
}

// Nearest first; the reseller whose latitude has a decimal comma has no distance and comes last.
TEST(ResellersCommand, OrdersByDistanceFromHere) {
  auto r = RunResellers({"--file", kSmall, "--here", "50.9375,6.9603"});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.lines.size(), 3u);
  // The position is in Cologne, so Siegen comes before Kiel, the reverse of the file. Only the
  // start of the line is compared, which leaves the exact distance open.
  EXPECT_EQ(r.lines[0].rfind("Süd Rollläden | Marktplatz 3 Siegen | ", 0), 0u);
  EXPECT_EQ(r.lines[1].rfind("Nord Markisen | Hafenstraße 1 Kiel | ", 0), 0u);
  EXPECT_EQ(r.lines[2], "Komma GmbH | Komma-Weg 2 Bonn | ? km");
  EXPECT_NE(r.lines[0].find(" km"), std::string::npos);
  // "? km" contains " km" as well, so this second check is what proves a distance was worked out.
  EXPECT_EQ(r.lines[0].find("? km"), std::string::npos);
}

TEST(ResellersCommand, SearchFoldsAccentsAndCase) {
  EXPECT_EQ(RunResellers({"--file", kSmall, "--search", "SUD ROLLLADEN"}).lines,
            (std::vector<std::string>{"Süd Rollläden | Marktplatz 3 Siegen | ? km"}));
  // "ß" is searched as the "ss" people type for it.
  EXPECT_EQ(RunResellers({"--file", kSmall, "--search", "hafenstrasse"}).lines,
            (std::vector<std::string>{"Nord Markisen | Hafenstraße 1 Kiel | ? km"}));
  // The third reseller has a "k" in its street alone, so three lines also show that streets are
  // searched.
  EXPECT_EQ(RunResellers({"--file", kSmall, "--search", "k"}).lines.size(), 3u);
  // No match says so, and is no failure.
  const auto none = RunResellers({"--file", kSmall, "--search", "24103"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.lines, (std::vector<std::string>{"No reseller found for \"24103\""}));
}

TEST(ResellersCommand, PackagedListByDefault) {
  auto r = RunResellers({"--here", "48.1372,11.5756"});
  EXPECT_EQ(r.exitCode, 0);
  // Tied to the packaged list: adding or removing a reseller there changes this number.
  EXPECT_EQ(r.lines.size(), 40u);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines[0].rfind("Schattenwerk Hübner | Maximilianstraße 33 München | 0.0 km", 0), 0u);
  EXPECT_EQ(r.lines.back().substr(r.lines.back().size() - 4), "? km");
}

TEST(ResellersCommand, BadInputFailsClearly) {
  EXPECT_EQ(RunResellers({"--file", "/nonexistent/list.xml"}).exitCode, 1);
  EXPECT_EQ(RunResellers({"--file", PARVEL_TEST_FIXTURES "/smtp_relay.py"}).exitCode, 1);
  // In turn: no number, a latitude above 90, a wrong separator, a missing longitude and an empty
  // value.
  for (const char* here : {"north", "91,0", "50.9;6.9", "50.9,", ""})
    EXPECT_NE(RunResellers({"--file", kSmall, "--here", here}).exitCode, 0) << here;
}

}  // namespace
