#pragma once
// Stored settings: integers by string key that survive a restart. Every change is written
// atomically; a corrupt or unreadable file gives an empty store and one log line.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace platform {

class SettingsStore {
 public:
  // Problems (an unreadable or unwritable file) go to report; the owner passes its log in.
  using Report = std::function<void(const std::string&)>;
  explicit SettingsStore(std::filesystem::path file, Report report = {});
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key);
  const std::filesystem::path& file() const { return file_; }

 private:
  void Save() const;
  void Problem(const std::string& line) const;
  std::filesystem::path file_;
  Report report_;
  std::map<std::string, int> values_;
};

}  // namespace platform
