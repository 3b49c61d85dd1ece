// The folders of src/ include one way: every #include "..." goes from a folder to one on a lower
// line of tests/architecture/layers.txt (or stays in its folder), and every folder has a line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kTable = "tests/architecture/layers.txt";

// Folder name -> its line counted from the bottom (higher lines include lower ones).
using Layers = std::map<std::string, int>;

Layers ReadLayers(std::istream& in) {
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> folders;
    for (std::string f; words >> f;) folders.push_back(f);
    if (!folders.empty()) lines.push_back(folders);
  }
  Layers layers;
  for (size_t i = 0; i < lines.size(); ++i)
    for (const auto& f : lines[i])
      if (!layers.emplace(f, static_cast<int>(lines.size() - i)).second)
        throw std::runtime_error(std::string(kTable) + ": " + f + " stands on two lines");
  return layers;
}

// The folder a path below src/ belongs to: "platform/NAME" inside the engine stand-in (its
// subfolders included), else the first folder.
std::string FolderOf(const std::string& path) {
  const size_t first = path.find('/');
  if (first == std::string::npos) return {};
  const std::string top = path.substr(0, first);
  if (top != "platform") return top;
  const size_t second = path.find('/', first + 1);
  return second == std::string::npos ? std::string{} : path.substr(0, second);
}

// One line per include that goes up or sideways, or that names or leaves a folder without a line.
std::vector<std::string> CheckIncludes(const fs::path& src, const Layers& layers) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> faults;
  const auto noLine = [&](const std::string& folder, const std::string& where) {
    return where + ": folder " + folder + " has no line in " + kTable +
           ": add it to the line of its layer (a folder includes only folders on lines below its own; "
           "folders on one line include none of each other)";
  };
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(src))
    if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string rel = fs::relative(file, src).generic_string();
    const std::string from = FolderOf(rel);
    const auto fromLayer = layers.find(from);
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string where = "src/" + rel + ":" + std::to_string(number);
      std::string target = m[1];
      // A bare name is a neighbour in the same folder.
      if (target.find('/') == std::string::npos) continue;
      const std::string to = FolderOf(target);
      if (to == from) continue;
      if (fromLayer == layers.end()) {
        faults.push_back(noLine(from, where));
        break;
      }
      const auto toLayer = layers.find(to);
      if (toLayer == layers.end()) {
        faults.push_back(noLine(to, where + " (includes \"" + target + "\")"));
      } else if (toLayer->second >= fromLayer->second) {
        faults.push_back(where + ": " + from + " includes \"" + target + "\" of " + to + ", which is " +
                         (toLayer->second == fromLayer->second ? "on its own line" : "above it") + " in " +
                         kTable);
      }
    }
  }
  return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(IncludeLayers, EveryIncludeOfTheSourcesGoesDown) {
  std::ifstream table(fs::path(PARVEL_SOURCE_DIR) / kTable);
  ASSERT_TRUE(table) << kTable;
  const auto faults = CheckIncludes(fs::path(PARVEL_SOURCE_DIR) / "src", ReadLayers(table));
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// The check itself, on small trees: what passes, and what fails naming the file and the line.
TEST(IncludeLayers, RefusesIncludesUpAndSidewaysAndFoldersWithoutALine) {
  struct Case {
    const char* file;
    const char* text;
    const char* fault;  // a part of the one fault expected, or nullptr for none
  };
  const Case cases[] = {
      {"app/a.cpp", "#include \"state/s.h\"\n#include \"platform/math/m.h\"\n", nullptr},
      {"state/s.h", "#pragma once\n#include \"state/t.h\"\n#include \"t.h\"\n", nullptr},
      {"platform/net/web/w.cpp", "#include \"platform/net/n.h\"\n#include \"platform/log/l.h\"\n", nullptr},
      {"platform/math/m.h", "// x\n  #  include \"platform/log/l.h\"\n",
       "src/platform/math/m.h:2: platform/math includes \"platform/log/l.h\" of platform/log, which is above "
       "it"},
      {"state/s.cpp", "#include \"app/a.h\"\n",
       "src/state/s.cpp:1: state includes \"app/a.h\" of app, which is above it"},
      {"platform/log/l.cpp", "#include \"platform/text/t.h\"\n",
       "src/platform/log/l.cpp:1: platform/log includes \"platform/text/t.h\" of platform/text, which is on "
       "its own line"},
      {"photo/p.cpp", "#include \"state/s.h\"\n", "src/photo/p.cpp:1: folder photo has no line in"},
      {"app/b.cpp", "#include \"platform/photo/p.h\"\n", "folder platform/photo has no line in"},
  };
  std::istringstream table(
      "# top first\napp\n\nstate\nplatform/net\nplatform/log platform/text\nplatform/math\n");
  const Layers layers = ReadLayers(table);
  for (const auto& c : cases) {
    parvel::testing::TempFolder src;
    fs::create_directories((src.path() / c.file).parent_path());
    std::ofstream(src.path() / c.file) << c.text;
    const auto faults = CheckIncludes(src.path(), layers);
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << c.file << "\n" << Joined(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.file << "\n" << Joined(faults);
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
  }
  std::istringstream twice("app\nstate app\n");
  EXPECT_THROW(ReadLayers(twice), std::runtime_error);
}

}  // namespace
