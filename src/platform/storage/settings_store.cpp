#include "platform/storage/settings_store.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"

namespace platform {

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  if (!std::filesystem::exists(file_)) return;
  try {
    std::ifstream in(file_);
    if (!in) throw std::runtime_error("cannot be opened");
    const auto j = nlohmann::json::parse(in);
    if (!j.is_object()) throw std::runtime_error("not an object");
    for (const auto& [k, v] : j.items())
      if (v.is_number_integer()) values_[k] = v.get<int>();
  } catch (const std::exception& e) {
    values_.clear();
    LogLine("Stored settings unreadable, starting empty: " + file_.string() + ": " + e.what());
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

void SettingsStore::Save() const {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  try {
    WriteFileAtomically(file_, j.dump(2) + "\n");
  } catch (const std::exception& e) {
    LogLine("Stored settings cannot be written: " + file_.string() + ": " + e.what());
  }
}

}  // namespace platform
