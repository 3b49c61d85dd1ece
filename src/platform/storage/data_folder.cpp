#include "platform/storage/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  RequireRegularFileTarget(target);
  const fs::path tmp = target.string() + ".tmp" + std::to_string(::getpid());
  const std::string point = "write:" + target.filename().string();
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError("cannot write " + tmp.string() + ": " + std::strerror(errno));
    // Half, then the rest: a fault test can stop the process with half a temporary file written.
    const size_t half = bytes.size() / 2;
    out.write(bytes.data(), static_cast<std::streamsize>(half));
    out.flush();
    KillPoint(point + ":partial");
    out.write(bytes.data() + half, static_cast<std::streamsize>(bytes.size() - half));
    out.flush();
    if (!out) {
      const int error = errno;
      out.close();
      std::error_code ec;
      fs::remove(tmp, ec);
      throw FileError("cannot write " + tmp.string() + ": " + std::strerror(error));
    }
  }
  KillPoint(point + ":written");
  std::error_code ec;
  fs::rename(tmp, target, ec);
  if (ec) {
    std::error_code rm;
    fs::remove(tmp, rm);
    throw FileError("cannot write " + target.string() + ": " + ec.message());
  }
  KillPoint(point + ":renamed");
}

fs::path DataFolder::MakeTemporary(const std::string& prefix) {
  std::string templ = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  return templ;
}

}  // namespace platform
