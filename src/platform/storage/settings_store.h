#pragma once
// Stored settings: integers by string key that survive a restart. Every change is written
// atomically; a corrupt or unreadable file gives an empty store and one log line.
#include <filesystem>
#include <map>
#include <string>

namespace platform {

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key);
  const std::filesystem::path& file() const { return file_; }

 private:
  void Save() const;
  std::filesystem::path file_;
  std::map<std::string, int> values_;
};

}  // namespace platform
