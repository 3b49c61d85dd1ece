#pragma once
// Reading and writing whole files with reasons a user can act on: a folder, a device or a missing
// file is named as such, never read as empty or written over.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& what, std::string reason = {})
      : std::runtime_error(what), reason_(reason.empty() ? what : std::move(reason)) {}
  // The cause alone ("it is a folder, not a file"), for messages that name the file already.
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// Largest file the app reads whole unless told otherwise.
inline constexpr size_t kMaxReadBytes = size_t{256} << 20;

// The bytes of a regular file; FileError ("cannot read F: it is a folder") otherwise, or when it
// holds more than maxBytes.
std::string ReadFileBytes(const std::filesystem::path& file, size_t maxBytes = kMaxReadBytes);

// Refuses an output path that exists as anything but a regular file (a folder, a device, a pipe):
// FileError "cannot write F: ...". A missing path passes.
void RequireRegularFileTarget(const std::filesystem::path& target);

// Writes bytes to a file in place (not atomically); FileError with the system's reason when the
// target is not a regular file or the write fails (a full disk, say).
void WriteFileBytes(const std::filesystem::path& target, std::string_view bytes);

// Removes our own temporary files in `folder` that a killed process left: "NAME.tmp<pid>" and
// ".NAME.<pid>.tmp" whose process is gone. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Whether `path` names something inside `root` once both are resolved (links followed, ".."
// folded): the check for ids and links read from files that must stay within their folder.
bool IsInsideFolder(const std::filesystem::path& root, const std::filesystem::path& path);

// A test hook: when the environment variable PARVEL_KILL_AT names this point, the process kills
// itself here (SIGKILL), so that fault tests reach a chosen moment of a write on purpose.
void KillPoint(std::string_view point);

}  // namespace platform
