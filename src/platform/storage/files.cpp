/*
 * Reads whole files, and replaces files by renaming a finished temporary over them.
 * WriteFileAtomically ties the parts together: it checks the target, fills a hidden temporary
 * through OutputFile, syncs, closes and renames. OutputFile owns one descriptor and reports
 * failures as FileError, whose separate reason lets a failure on the temporary be reported under
 * the target's name. Temporary names carry the writer's process id, by which the clean-up
 * functions tell an abandoned file from one still being written.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string KindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a file";
  if (S_ISFIFO(st.st_mode)) return "it is a pipe, not a file";
  if (S_ISSOCK(st.st_mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

// Owns a descriptor for one scope, so that each throw in the reader still closes it. Copying is
// deleted because two owners would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

// Signal 0 delivers nothing and only checks that the process exists. EPERM means that it exists
// but belongs to another user. Zero and negative ids are turned away first, because kill reads
// them as process groups.
bool ProcessAlive(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The digits of `text` as a process id, or -1.
long PidOf(std::string_view text) {
  // Nine digits at most keep the sum below within any long: 999999999 still fits in 32 bits.
  if (text.empty() || text.size() > 9) return -1;
  long pid = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

}  // namespace

std::string ReadFileBytes(const fs::path& file, size_t maxBytes) {
  const std::string what = "cannot read " + file.string() + ": ";
  auto fail = [&](const std::string& reason) { return FileError(what + reason, reason); };
  // O_NONBLOCK so that a pipe without a writer does not hold the reader; regular files ignore it.
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throw fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw fail(KindOf(st));
  // The early check spares reading a file already known to be too large. The loop checks again,
  // because the file can grow while it is read and some file systems report a size of 0.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    throw fail("it holds more than " + std::to_string(maxBytes) + " bytes");
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw fail(std::strerror(errno));
    }
    if (n == 0) break;
    // Checked before the append, so the result never exceeds the limit; a file of exactly maxBytes
    // passes.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes)
      throw fail("it holds more than " + std::to_string(maxBytes) + " bytes");
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

void RequireRegularFileTarget(const fs::path& target) {
  struct stat st {};
  // lstat looks at a link itself and not at what it points to, so a link passes here even when its
  // destination is a folder.
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;  // a missing folder is the opening's to say
    throw FileError("cannot write " + target.string() + ": " + std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    throw FileError("cannot write " + target.string() + ": " + KindOf(st));
}

namespace {

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Why a file could not be made in its folder, in words a user can act on.
std::string WhyNotCreated(const fs::path& file, int error) {
  const fs::path folder = FolderOf(file);
  struct stat st {};
  // ENOENT and ENOTDIR do not say which part of the path is at fault, so the folder is looked at
  // again to choose the message.
  if (error == ENOENT || error == ENOTDIR) {
    if (::stat(folder.c_str(), &st) != 0) return "the folder " + folder.string() + " does not exist";
    if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
    // /proc and its kind: a folder that exists and takes no new files.
    return "the folder " + folder.string() + " takes no new files";
  }
  if (error == EACCES || error == EPERM) return "no permission to write in the folder " + folder.string();
  if (error == EROFS) return "the folder " + folder.string() + " is on a read-only file system";
  if (error == ELOOP) return "it is a link; the app does not write through links";
  return std::strerror(error);
}

}  // namespace

// Checks the name, opens it, then checks the opened descriptor. The first look gives clear
// messages, but the name can change before the opening, so the flags and the last check enforce
// the same rules. A constructor that throws runs no destructor, which is why the descriptor is
// closed by hand on failure.
OutputFile::OutputFile(const fs::path& file, WriteMode mode) : path_(file) {
  const auto fail = [&](const std::string& reason) {
    return FileError("cannot write " + file.string() + ": " + reason, reason);
  };
  if (file.empty()) throw FileError("cannot write to an empty path: a file name is needed", "no file name");
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) throw fail("it is a link; the app does not write through links");
    if (mode == WriteMode::CreateNew) throw fail("it exists already");
    // A character device such as /dev/null is accepted for appending only; the other modes need a
    // regular file or a free name.
    const bool device = S_ISCHR(st.st_mode) && mode == WriteMode::Append;
    if (!S_ISREG(st.st_mode) && !device) throw fail(KindOf(st));
  }
  // O_NOFOLLOW makes the opening fail on a link that appeared after the look above, and O_NONBLOCK
  // keeps a pipe without a reader from blocking it.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (mode == WriteMode::Replace) flags |= O_TRUNC;
  if (mode == WriteMode::Append) flags |= O_APPEND;
  if (mode == WriteMode::CreateNew) flags |= O_EXCL;
  const int fd = ::open(file.c_str(), flags, 0644);
  if (fd < 0) {
    const int error = errno;
    if (error == EEXIST && mode == WriteMode::CreateNew) throw fail("it exists already");
    if (error == ELOOP || error == EISDIR || error == ENXIO) {
      // Something took the name between the look and the opening.
      if (::lstat(file.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode))
        throw fail(KindOf(st));
    }
    throw fail(WhyNotCreated(file, error));
  }
  fd_ = fd;
  // The same checks on what was opened: nothing can swap it now.
  const bool opened = ::fstat(fd_, &st) == 0;
  // The reason is taken before the close below, which may overwrite errno.
  const std::string reason = !opened ? std::strerror(errno) : KindOf(st);
  if (!opened || (!S_ISREG(st.st_mode) && !(S_ISCHR(st.st_mode) && mode == WriteMode::Append))) {
    ::close(fd_);
    fd_ = -1;
    throw fail(reason);
  }
  // Writes wait for the disk as usual (the flag only kept a pipe from holding the opening).
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  // The source gives up the descriptor, so its destructor does not close the one now owned here.
  other.fd_ = -1;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed first, or its descriptor would leak.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) throw FileError("cannot write " + path_.string() + ": it is not open", "it is not open");
  size_t done = 0;
  // One write may take only part of the bytes, so the loop goes on from where it stopped. An
  // interrupted call is repeated, and a result of 0 counts as a failure so that the loop cannot
  // spin forever.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = n < 0 ? std::strerror(errno) : "nothing could be written";
      throw FileError("cannot write " + path_.string() + ": " + reason, reason);
    }
    done += static_cast<size_t>(n);
  }
}

void OutputFile::Sync() {
  // EINVAL and EROFS are let through because fsync gives them for things that cannot be synced,
  // such as some devices.
  if (fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
    const std::string reason = std::strerror(errno);
    throw FileError("cannot write " + path_.string() + ": " + reason, reason);
  }
}

void OutputFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // Cleared before the close, so that the destructor does not close the number again after a
  // failure, when it may already belong to another file. Close reports errors that the destructor
  // ignores.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    const std::string reason = std::strerror(errno);
    throw FileError("cannot write " + path_.string() + ": " + reason, reason);
  }
}

// Hands the descriptor to the caller, who must close it; this object then counts as not open.
int OutputFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

namespace {
fs::path TemporaryFor(const fs::path& target) {
  // For "out/a.json" and process 4321 this gives "out/.a.json.4321.tmp". It lies in the target's
  // own folder because a rename cannot cross file systems.
  return FolderOf(target) / ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
}
}  // namespace

// Tries out the writing without touching the target: it creates the temporary file that
// WriteFileAtomically would use and removes it again. A full disk can still make the later write
// fail.
void RequireWritableTarget(const fs::path& target) {
  if (target.empty()) throw FileError("cannot write to an empty path: a file name is needed", "no file name");
  if (!target.has_filename())
    throw FileError("cannot write " + target.string() + ": it names a folder, not a file");
  RequireRegularFileTarget(target);
  const fs::path temp = TemporaryFor(target);
  std::error_code ec;
  fs::remove(temp, ec);
  try {
    OutputFile(temp, WriteMode::CreateNew).Close();
  } catch (const FileError& e) {
    // Reworded with the target's name, since the temporary name would mean nothing to the user.
    throw FileError("cannot write " + target.string() + ": " + e.reason(), e.reason());
  }
  fs::remove(temp, ec);
}

void WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  if (target.empty()) throw FileError("cannot write to an empty path: a file name is needed", "no file name");
  if (!target.has_filename())
    throw FileError("cannot write " + target.string() + ": it names a folder, not a file");
  // Only a file (or a link, replaced) gives way: a folder or a device of that name is refused.
  RequireRegularFileTarget(target);
  // A hidden name with the process id: no other writer shares it, and no listing shows it.
  const fs::path temp = TemporaryFor(target);
  const std::string point = "write:" + target.filename().string();
  std::error_code ec;
  // Left by an earlier failure of this process; removing it never follows a link.
  fs::remove(temp, ec);
  OutputFile out;
  try {
    out = OutputFile(temp, WriteMode::CreateNew);
  } catch (const FileError& e) {
    throw FileError("cannot write " + target.string() + ": " + e.reason(), e.reason());
  }
  try {
    // Half, then the rest: a fault test can stop the process with half a temporary file written.
    const size_t half = bytes.size() / 2;
    // For 5 bytes this writes 2 and then 3. Empty content writes nothing twice and still produces
    // an empty file.
    out.Write(bytes.substr(0, half));
    KillPoint(point + ":partial");
    out.Write(bytes.substr(half));
    // On disk before the rename, so that a crash leaves the old file or the new one, never half.
    out.Sync();
    out.Close();
    KillPoint(point + ":written");
    // The rename replaces the old file in one step, so a reader opening the name finds the old
    // content or the new.
    fs::rename(temp, target, ec);
    if (ec) throw FileError("cannot write " + target.string() + ": " + ec.message(), ec.message());
  } catch (const FileError& e) {
    // The target still has its old content here, so only the temporary has to go.
    fs::remove(temp, ec);
    throw FileError("cannot write " + target.string() + ": " + e.reason(), e.reason());
  }
  KillPoint(point + ":renamed");
}

void WriteFileBytes(const fs::path& target, std::string_view bytes) {
  WriteFileAtomically(target, bytes);
}

namespace {

// The process id of one of our temporary names, or -1: "NAME.tmp<pid>" and ".NAME.<pid>.tmp".
long TemporaryPid(const std::string& name, bool olderForm) {
  if (olderForm) {
    // The older form is "a.json.tmp4321". A plain "a.tmp" has no digits after the mark, gets -1
    // and is left alone.
    if (const size_t tmp = name.rfind(".tmp"); tmp != std::string::npos && tmp > 0 && name[0] != '.')
      return PidOf(std::string_view(name).substr(tmp + 4));
  }
  if (name.size() > 5 && name[0] == '.' && name.ends_with(".tmp")) {
    const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
    // For ".a.json.4321.tmp" the stem is ".a.json.4321", and the id follows its last dot. A dot at
    // position 0 means that there is no file name before the id, so ".4321.tmp" is not taken for
    // one of ours.
    const size_t dot = stem.rfind('.');
    if (dot != std::string_view::npos && dot > 0) return PidOf(stem.substr(dot + 1));
  }
  return -1;
}

}  // namespace

// Returns how many files were removed, going down at most depth levels of subfolders. A folder
// that is missing or cannot be read counts as 0 and raises no error.
int RemoveStaleTemporaries(const fs::path& folder, int depth) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Separate error codes for each entry keep one unreadable or undeletable file from ending the
    // loop, which stops on ec.
    std::error_code kind;
    // Linked folders are not entered, so the clean-up stays inside the tree it was given.
    if (depth > 0 && it->is_directory(kind) && !it->is_symlink(kind)) {
      removed += RemoveStaleTemporaries(it->path(), depth - 1);
      continue;
    }
    const long pid = TemporaryPid(name, true);
    // Only a regular file whose writer is gone is removed. If the id now belongs to another
    // process, the file stays for a later run.
    if (pid < 0 || ProcessAlive(pid) || it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
    std::error_code rm;
    if (fs::remove(it->path(), rm)) ++removed;
  }
  return removed;
}

int RemoveStaleTemporariesOf(const fs::path& target) {
  if (!target.has_filename()) return 0;
  const std::string prefix = "." + target.filename().string() + ".";
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const long pid = TemporaryPid(name, false);
    // The prefix alone is not enough: for target "a", the name ".a.b.4321.tmp" also starts with
    // ".a." but belongs to "a.b". Its 13 characters differ from the expected 3 + 4 + 4 = 11, so it
    // is skipped.
    if (pid < 0 || name.size() != prefix.size() + std::to_string(pid).size() + 4) continue;
    std::error_code kind;
    if (ProcessAlive(pid) || it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
    std::error_code rm;
    if (fs::remove(it->path(), rm)) ++removed;
  }
  return removed;
}

// Both paths are made absolute and have their links and ".." resolved before comparing, and parts
// that do not exist yet are allowed. The root counts as inside itself, and an error answers false.
bool IsInsideFolder(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  const fs::path r = fs::weakly_canonical(fs::absolute(root, ec), ec);
  if (ec) return false;
  const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  // Whole path parts are compared, so "/data/a" is inside "/data" but "/database" is not.
  auto ri = r.begin(), pi = p.begin();
  for (; ri != r.end(); ++ri, ++pi) {
    if (ri->empty() && std::next(ri) == r.end()) break;  // a root given with a final "/"
    if (pi == p.end() || *ri != *pi) return false;
  }
  return true;
}

void KillPoint(std::string_view point) {
  const char* at = std::getenv("PARVEL_KILL_AT");
  // The name must match exactly, as in "write:a.json:partial". SIGKILL cannot be caught and runs
  // no destructors, so the temporary file stays behind as after a real crash.
  if (at && point == at) ::raise(SIGKILL);
}

}  // namespace platform
