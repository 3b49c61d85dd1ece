#include "platform/storage/settings_store.h"

#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "platform/storage/json_file.h"

namespace platform {

namespace {
// The store holds a few integers; anything much larger is not ours.
constexpr size_t kMaxStoredBytes = size_t{1} << 20;

// An integer the store can hold; larger ones are not ours and would wrap.
bool FitsInt(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<unsigned long long>() <= std::numeric_limits<int>::max();
  return v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
         v.get<long long>() <= std::numeric_limits<int>::max();
}
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Report report)
    : file_(std::move(file)), report_(std::move(report)) {
  // A write that a killed process left half done lies beside the file under a name of its own.
  if (file_.has_parent_path()) RemoveStaleTemporaries(file_.parent_path());
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  try {
    const auto j = ParseJsonText(ReadFileBytes(file_, kMaxStoredBytes), file_.string());
    if (!j.is_object()) throw std::runtime_error("not an object");
    for (const auto& [k, v] : j.items())
      if (FitsInt(v)) values_[k] = v.get<int>();
  } catch (const std::exception& e) {
    values_.clear();
    Problem("Stored settings unreadable, starting empty: " + file_.string() + ": " + e.what());
  }
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Save();
}

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

void SettingsStore::Problem(const std::string& line) const {
  if (report_) {
    report_(line);
  } else {
    std::cerr << line << '\n';
  }
}

void SettingsStore::Save() const {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  try {
    WriteFileAtomically(file_, j.dump(2) + "\n");
  } catch (const std::exception& e) {
    Problem("Stored settings cannot be written: " + file_.string() + ": " + e.what());
  }
}

}  // namespace platform
