#pragma once
// Deployment settings (service addresses, relay, keys): from a JSON settings file and from
// environment variables, which win. A key "Group.name" is read from the file as
// {"Group": {"name": ...}} and from the environment as PARVEL_GROUP_NAME.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

class DeploymentSettings {
 public:
  DeploymentSettings() = default;
  // Reads the file when it exists; a broken file is an error naming it.
  void LoadFile(const std::filesystem::path& file);
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  // Environment first, then the file.
  std::optional<std::string> Get(const std::string& key) const;
  std::string GetOr(const std::string& key, const std::string& fallback) const;
  int GetInt(const std::string& key, int fallback) const;
  double GetDouble(const std::string& key, double fallback) const;
  static std::string EnvironmentName(const std::string& key);

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace platform
