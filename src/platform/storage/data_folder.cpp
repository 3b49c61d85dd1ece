#include "platform/storage/data_folder.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/storage/files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// How deep the app's own folders go below the data folder (outbox/, a gallery's album).
constexpr int kFolderDepth = 3;
}  // namespace

DataFolder::DataFolder(fs::path path) : path_(std::move(path)) {
  fs::create_directories(path_);
  // What a killed run left behind is of no use to anyone, here or in the folders below (outbox/).
  RemoveStaleTemporaries(path_, kFolderDepth);
}

fs::path DataFolder::File(const std::string& name) const {
  fs::path rel = fs::path(name).relative_path();
  for (const auto& part : rel)
    if (part == "..") throw std::invalid_argument("data folder: a name may not leave the folder: " + name);
  return path_ / rel;
}

void DataFolder::WriteAtomically(const std::string& name, const std::string& bytes) const {
  const fs::path file = File(name);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) throw FileError("cannot write " + file.string() + ": " + ec.message(), ec.message());
  WriteFileAtomically(file, bytes);
}

fs::path DataFolder::MakeTemporary(const std::string& prefix) {
  std::string templ = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  return templ;
}

}  // namespace platform
