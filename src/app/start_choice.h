#pragma once
// How a run starts: the release scene groups, or a development set of content/project.json's
// "startScenes" (the debug panel, the product test), and for those panels the product they
// show first. The command line fills it; a web page passes its query the same way. Bound in
// the project container, where the panels read it.
#include <optional>
#include <string>

namespace parvel {

struct StartChoice {
  static constexpr const char* kRelease = "release";
  std::string scene = kRelease;
  std::optional<int> familyIdx;
  std::optional<int> productIdx;
};

}  // namespace parvel
