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

// Every file the app writes is opened here: never through a link at its own name (a link there
// is refused, or replaced by a rename, never followed to overwrite what it names), never as a
// folder, a device or a pipe, and every failure is a FileError "cannot write F: reason".

// Refuses an output path that exists as anything but a regular file or a link (a folder, a device,
// a pipe): FileError "cannot write F: ...". A missing path passes; so does a link, which a write
// through a temporary file replaces.
void RequireRegularFileTarget(const std::filesystem::path& target);

// RequireRegularFileTarget, and a temporary file made and removed beside the target: whether a
// write can succeed, said before the work that would be written (a folder that does not exist, or
// takes no files, or is read-only, is named as such).
void RequireWritableTarget(const std::filesystem::path& target);

enum class WriteMode {
  Replace,    // an existing regular file is truncated
  Append,     // the bytes go to the end; a character device (/dev/null, a terminal) is taken too
  CreateNew,  // the file must not exist yet
};

// A file open for writing, closed when it goes.
class OutputFile {
 public:
  OutputFile() = default;
  // FileError when `file` is a link, a folder, a device (but for Append) or a pipe, when its folder
  // does not exist, or with the system's reason.
  OutputFile(const std::filesystem::path& file, WriteMode mode);
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  // All the bytes, or FileError with the system's reason (a full disk, say).
  void Write(std::string_view bytes);
  // On disk, not only in the system's cache.
  void Sync();
  // Closes the file; FileError when the system reports a write that failed late.
  void Close();
  // Hands the descriptor over (to a C stream, say); the file is then the caller's to close.
  int Release();

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// Writes all bytes to `target` through a hidden temporary file beside it (".NAME.<pid>.tmp",
// created anew) that is renamed over the target: a crash leaves the old file or the new one
// whole, and a link at the target's name is replaced, never written through. The folder must
// exist. FileError with the true reason otherwise.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The same as WriteFileAtomically (kept for its callers).
void WriteFileBytes(const std::filesystem::path& target, std::string_view bytes);

// Removes our own temporary files in `folder` that a killed process left: "NAME.tmp<pid>" and
// ".NAME.<pid>.tmp" whose process is gone, in the folders below it too down to `depth` levels
// (links to folders are not followed). Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, int depth = 0);

// Removes only the temporary files of `target` (".NAME.<pid>.tmp" beside it) that a killed
// process left: for a folder of the user's, where no other name is ours to remove.
int RemoveStaleTemporariesOf(const std::filesystem::path& target);

// Whether `path` names something inside `root` once both are resolved (links followed, ".."
// folded): the check for ids and links read from files that must stay within their folder.
bool IsInsideFolder(const std::filesystem::path& root, const std::filesystem::path& path);

// A test hook: when the environment variable PARVEL_KILL_AT names this point, the process kills
// itself here (SIGKILL), so that fault tests reach a chosen moment of a write on purpose.
void KillPoint(std::string_view point);

}  // namespace platform
