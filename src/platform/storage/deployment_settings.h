#pragma once
// Deployment settings (service addresses, relay, keys): from a JSON settings file and from
// environment variables, which win. A key "Group.name" is read from the file as
// {"Group": {"name": ...}} and from the environment as PARVEL_GROUP_NAME.
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// A setting whose value is not what its key takes; the message names the key, the value and
// what would be taken.
class SettingError : public std::runtime_error {
 public:
  SettingError(std::string key, const std::string& message)
      : std::runtime_error("setting " + key + ": " + message), key_(std::move(key)) {}
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

class DeploymentSettings {
 public:
  DeploymentSettings() = default;
  // Reads the file when it exists; a broken file is an error naming it.
  void LoadFile(const std::filesystem::path& file);
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  // Environment first, then the file.
  std::optional<std::string> Get(const std::string& key) const;
  std::string GetOr(const std::string& key, const std::string& fallback) const;
  // A whole number from `min` to `max`: the whole value is an optional '-' and digits (a number
  // in the file, or a text), nothing before, after or between them. `fallback` when the key is
  // not set; SettingError when its value is anything else or out of the range.
  int GetInt(const std::string& key, int fallback, int min, int max) const;
  int GetInt(const std::string& key, int fallback) const;
  // A decimal number from `min` to `max` ("-12.5", "1e3"), as strictly.
  double GetDouble(const std::string& key, double fallback, double min, double max) const;
  static std::string EnvironmentName(const std::string& key);

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace platform
