#pragma once
// The output folder of `parvel run`. A run clears only what a run wrote: a folder it made carries
// a marker file, and only a marked folder (or an empty one, which it then marks) is used; a folder
// that holds anything else is refused, so that `--out .` or `--out ~` never removes a user's files.
#include <filesystem>
#include <string>

namespace parvel {

class RunFolder {
 public:
  // The marker's name inside the folder.
  static constexpr const char* kMarker = ".parvel-run";

  // Makes or takes `out` for a run and clears what an earlier run wrote there (its data folder
  // only without keepData). Empty when the folder is ready; otherwise why it was refused. A
  // folder that cannot be made, marked or cleared (a full disk) is a platform::FileError.
  static std::string Prepare(const std::filesystem::path& out, bool keepData);
};

}  // namespace parvel
