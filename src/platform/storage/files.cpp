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

bool ProcessAlive(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The digits of `text` as a process id, or -1.
long PidOf(std::string_view text) {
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
    if (bytes.size() + static_cast<size_t>(n) > maxBytes)
      throw fail("it holds more than " + std::to_string(maxBytes) + " bytes");
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

void RequireRegularFileTarget(const fs::path& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    throw FileError("cannot write " + target.string() + ": " + std::strerror(errno));
  }
  if (S_ISLNK(st.st_mode)) {
    // A link is followed to what it names; a dangling one is written through.
    if (::stat(target.c_str(), &st) != 0) return;
  }
  if (!S_ISREG(st.st_mode)) throw FileError("cannot write " + target.string() + ": " + KindOf(st));
}

void WriteFileBytes(const fs::path& target, std::string_view bytes) {
  RequireRegularFileTarget(target);
  const std::string what = "cannot write " + target.string() + ": ";
  Fd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) throw FileError(what + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(what + std::strerror(errno));
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd.release()) != 0) throw FileError(what + std::strerror(errno));
}

int RemoveStaleTemporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    long pid = -1;
    if (const size_t tmp = name.rfind(".tmp"); tmp != std::string::npos && tmp > 0 && name[0] != '.') {
      pid = PidOf(std::string_view(name).substr(tmp + 4));  // NAME.tmp<pid>
    } else if (name.size() > 5 && name[0] == '.' && name.ends_with(".tmp")) {
      const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
      const size_t dot = stem.rfind('.');
      if (dot != std::string_view::npos && dot > 0) pid = PidOf(stem.substr(dot + 1));  // .NAME.<pid>.tmp
    }
    if (pid < 0 || ProcessAlive(pid) || !it->is_regular_file(ec)) continue;
    std::error_code rm;
    if (fs::remove(it->path(), rm)) ++removed;
  }
  return removed;
}

bool IsInsideFolder(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  const fs::path r = fs::weakly_canonical(fs::absolute(root, ec), ec);
  if (ec) return false;
  const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  auto ri = r.begin(), pi = p.begin();
  for (; ri != r.end(); ++ri, ++pi) {
    if (ri->empty() && std::next(ri) == r.end()) break;  // a root given with a final "/"
    if (pi == p.end() || *ri != *pi) return false;
  }
  return true;
}

void KillPoint(std::string_view point) {
  const char* at = std::getenv("PARVEL_KILL_AT");
  if (at && point == at) ::raise(SIGKILL);
}

}  // namespace platform
