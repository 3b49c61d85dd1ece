// What the commands print is theirs: names from a model, a reseller list or a scenario that hold
// escape sequences, carriage returns or line breaks reach the terminal escaped, one line each,
// and cannot forge a verdict ("usable", "passed").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/terminal.h"
#include "support/gltf_writer.h"
#include "support/run_parvel.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using parvel::testing::RunParvel;

// A name as an attacker writes it: a line erased, a title change, a line that looks like the
// command's own and a colour through the one-byte escape (C1).
const std::string kHostile =
    "Panel\x1b[2K\x1b]0;owned\x07\r\nusable\n\xc2\x9b"
    "31m";

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// No byte that drives a terminal is left, and the hostile line break forged no line of its own.
void ExpectTame(const std::string& out, const std::string& forged) {
  for (unsigned char c : out) {
    EXPECT_FALSE(c < 0x20 && c != '\n') << "control byte " << int(c) << " in:\n" << out;
    EXPECT_NE(c, 0x7f);
  }
  EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos) << out;
  for (const auto& l : Lines(out)) EXPECT_NE(l, forged) << out;
  EXPECT_NE(out.find("\\x1b[2K\\x1b]0;owned\\x07\\r\\nusable\\n\\xc2\\x9b31m"), std::string::npos) << out;
}

// The filter under std::cout and std::cerr: every control character and broken byte escaped,
// line breaks kept, a character cut between two writes passed whole.
TEST(TerminalOutput, TheStreamFilterEscapesAllButLineBreaks) {
  struct Case {
    std::vector<std::string> writes;
    std::string shown;
  };
  const Case cases[] = {
      {{"plain\n", "two lines\n"}, "plain\ntwo lines\n"},
      {{"\x1b[31mred\r\n"}, "\\x1b[31mred\\r\n"},
      {{"tab\tbell\x07nul", std::string(1, '\0')}, "tab\\tbell\\x07nul\\x00"},
      {{"K\xc3", "\xb6ln \xe2\x82", "\xac\n"}, "K\xc3\xb6ln \xe2\x82\xac\n"},
      {{"c1 \xc2\x9b", "bad \xff\xfe"}, "c1 \\xc2\\x9bbad \\xff\\xfe"},
      {{"cut at the end \xe2\x82"}, "cut at the end \\xe2\\x82"},
  };
  for (const auto& c : cases) {
    std::ostringstream shown;
    {
      platform::EscapingStreambuf filter(shown.rdbuf());
      std::ostream out(&filter);
      for (const auto& w : c.writes) out << w << std::flush;
    }
    EXPECT_EQ(shown.str(), c.shown);
  }
  EXPECT_EQ(platform::OneLine("a\nb\x1b"), "a\\nb\\x1b");
}

TEST(TerminalOutput, ModelNamesAreEscaped) {
  parvel::testing::TempFolder dir;
  testing_support::GltfWriter w;
  w.Push("meshes", {{"name", kHostile}, {"primitives", {w.Quad()}}});
  w.Push("nodes", {{"name", kHostile}, {"mesh", 0}});
  const fs::path file = dir.path() / "hostile.gltf";
  w.Write(file);
  int status = -1;
  const std::string out = RunParvel("model " + file.string(), status);
  EXPECT_NE(status, 0) << out;  // no Product
  ExpectTame(out, "usable");
  EXPECT_NE(out.find("not usable\n"), std::string::npos) << out;
}

TEST(TerminalOutput, ResellerNamesAreEscaped) {
  parvel::testing::TempFolder dir;
  const fs::path file = dir.path() / "list.xml";
  // XML reads a raw carriage return as a line break: the reference keeps it.
  std::string company = kHostile;
  company.replace(company.find('\r'), 1, "&#13;");
  std::ofstream(file) << "<channel><item><company>" << company
                      << "</company><street>Weg 1</street><town>Bonn</town></item></channel>";
  int status = -1;
  const std::string out = RunParvel("resellers --file " + file.string(), status);
  EXPECT_EQ(status, 0) << out;
  ExpectTame(out, "usable");
  EXPECT_EQ(Lines(out).size(), 1u) << out;
}

TEST(TerminalOutput, ScenarioNamesAreEscaped) {
  parvel::testing::TempFolder dir;
  const fs::path file = dir.path() / "hostile.json";
  std::ofstream(file)
      << nlohmann::json{{"name", kHostile}, {"steps", {{{"do", "wait"}, {"frames", 1}}}}}.dump();
  int status = -1;
  const std::string out =
      RunParvel("run --scenario " + file.string() + " --out " + (dir.path() / "out").string(), status);
  EXPECT_EQ(status, 0) << out;
  ExpectTame(out, "usable");
  std::ifstream in(dir.path() / "out" / "summary.txt");
  const std::string summary((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(summary.rfind("Scenario Panel\\x1b[2K", 0), 0u) << summary;
}

}  // namespace
