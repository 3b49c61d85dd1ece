#include "platform/storage/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/storage/files.h"

namespace platform {

namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path path) : path_(std::move(path)) {
  fs::create_directories(path_);
  // What a killed run left behind is of no use to anyone.
  RemoveStaleTemporaries(path_);
}

fs::path DataFolder::File(const std::string& name) const {
  fs::path rel = fs::path(name).relative_path();
  for (const auto& part : rel)
    if (part == "..") throw std::invalid_argument("data folder: a name may not leave the folder: " + name);
  return path_ / rel;
}

void DataFolder::WriteAtomically(const std::string& name, const std::string& bytes) const {
  WriteFileAtomically(File(name), bytes);
}

void WriteFileAtomically(const fs::path& target, const std::string& bytes) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (target.filename().empty())
    throw std::invalid_argument("cannot write " + target.string() + ": no file name");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw FileError("cannot write " + target.string() + ": " + ec.message());
  // Only a file is replaced: a folder or a device of that name is refused, with that reason.
  RequireRegularFileTarget(target);
  // A hidden name with the process id: no other writer shares it, and no listing shows it.
  const fs::path temp =
      folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
  const std::string point = "write:" + target.filename().string();
  const auto fail = [&](const std::string& reason) {
    fs::remove(temp, ec);
    throw FileError("cannot write " + target.string() + ": " + reason);
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail(std::strerror(errno));
  size_t done = 0;
  bool halfway = false;
  while (done < bytes.size()) {
    // Half, then the rest: a fault test can stop the process with half a temporary file written.
    const size_t chunk = halfway ? bytes.size() - done : std::max<size_t>(bytes.size() / 2 - done, 1);
    const ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = std::strerror(errno);
      ::close(fd);
      fail(reason);
    }
    done += static_cast<size_t>(n);
    if (!halfway && done >= bytes.size() / 2) {
      halfway = true;
      KillPoint(point + ":partial");
    }
  }
  // On disk before the rename, so that a crash leaves the old file or the new one, never half.
  if (::fsync(fd) != 0) {
    const std::string reason = std::strerror(errno);
    ::close(fd);
    fail(reason);
  }
  if (::close(fd) != 0) fail(std::strerror(errno));
  KillPoint(point + ":written");
  fs::rename(temp, target, ec);
  if (ec) fail(ec.message());
  KillPoint(point + ":renamed");
}

fs::path DataFolder::MakeTemporary(const std::string& prefix) {
  std::string templ = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  return templ;
}

}  // namespace platform
