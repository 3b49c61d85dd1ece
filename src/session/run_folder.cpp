#include "session/run_folder.h"

#include <array>
#include <string_view>
#include <system_error>

#include "platform/storage/files.h"

namespace parvel {

namespace fs = std::filesystem;

namespace {

// Everything a run writes into its folder.
constexpr std::array<std::string_view, 8> kRunEntries = {
    "log.txt", "summary.txt", "analytics.jsonl", "frames", "flipbook", "gallery", "shared", "data"};

bool IsRunEntry(const std::string& name) {
  for (const auto entry : kRunEntries)
    if (name == entry) return true;
  return false;
}

bool IsMarked(const fs::path& out) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(out / RunFolder::kMarker, ec));
}

// A folder an earlier version of the command wrote, before folders were marked: its log and
// nothing but a run's own files.
bool IsUnmarkedRunFolder(const fs::path& out) {
  std::error_code ec;
  bool log = false;
  for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsRunEntry(name)) return false;
    log = log || (name == "log.txt" && fs::is_regular_file(it->symlink_status(ec)));
  }
  return !ec && log;
}

}  // namespace

std::string RunFolder::Prepare(const fs::path& out, bool keepData) {
  if (out.empty()) return "--out needs a folder (it was given as an empty text)";
  const std::string named = "--out " + out.string();
  std::error_code ec;
  const fs::file_status status = fs::status(out, ec);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return named + ": it is a file, not a folder";
    const bool empty = fs::is_empty(out, ec);
    if (ec) return named + ": " + ec.message();
    if (!empty && !IsMarked(out) && !IsUnmarkedRunFolder(out))
      return named +
             ": the folder holds files that no run wrote; a run writes only into a new or an empty "
             "folder, or into one an earlier run made (it holds " +
             std::string(kMarker) + ")";
  } else {
    fs::create_directories(out, ec);
    if (ec) throw platform::FileError("cannot make the output folder " + out.string() + ": " + ec.message());
  }
  platform::WriteFileAtomically(out / kMarker,
                                "This folder is the output of parvel run: the next run into it replaces "
                                "what a run wrote here.\n");
  // What an earlier run wrote: only these names, and a link among them is removed, not followed.
  for (const auto entry : kRunEntries) {
    if (entry == "data" && keepData) continue;
    fs::remove_all(out / entry, ec);
    if (ec) throw platform::FileError("cannot clear " + (out / entry).string() + ": " + ec.message());
  }
  platform::RemoveStaleTemporaries(out);
  return "";
}

}  // namespace parvel
