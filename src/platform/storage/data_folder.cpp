#include "platform/storage/data_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace platform {

namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path path) : path_(std::move(path)) {
  fs::create_directories(path_);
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
  const fs::path tmp = target.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(tmp);
      throw std::runtime_error("cannot write " + tmp.string());
    }
  }
  fs::rename(tmp, target);
}

fs::path DataFolder::MakeTemporary(const std::string& prefix) {
  std::string templ = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  return templ;
}

}  // namespace platform
