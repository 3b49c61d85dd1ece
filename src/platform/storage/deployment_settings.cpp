/*
 * Keeps settings as one flat map from dotted keys to text. LoadFile flattens nested JSON into it,
 * and the typed getters all go through Get, which asks the environment before the map.
 */
#include "platform/storage/deployment_settings.h"

#include <cctype>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/storage/content_error.h"
#include "platform/storage/json_file.h"

namespace platform {

namespace {
void Flatten(const nlohmann::json& j, const std::string& prefix, std::map<std::string, std::string>& out) {
  for (const auto& [k, v] : j.items()) {
    // {"Relay": {"port": 80}} arrives here twice, first as "Relay", then as "Relay.port".
    const std::string key = prefix.empty() ? k : prefix + "." + k;
    if (v.is_object()) {
      Flatten(v, key, out);
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else if (!v.is_null()) {
      // Numbers, booleans and arrays are kept as their JSON text, so 80 becomes "80". A null is
      // skipped and leaves an earlier value standing.
      out[key] = v.dump();
    }
  }
}
}  // namespace

void DeploymentSettings::LoadFile(const std::filesystem::path& file) {
  // A settings file that was named but is not there is a mistake worth stopping for.
  const auto j = ReadJsonFile(file.string());
  if (!j.is_object()) throw ContentError(file.string(), "", "settings must be an object");
  // Adds to what is already there: a later file overrides equal keys and keeps the others.
  Flatten(j, "", values_);
}

std::string DeploymentSettings::EnvironmentName(const std::string& key) {
  std::string name = "PARVEL_";
  for (char c : key)
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
  return name;
}

std::optional<std::string> DeploymentSettings::Get(const std::string& key) const {
  // A variable that is set but empty still wins over the file.
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string DeploymentSettings::GetOr(const std::string& key, const std::string& fallback) const {
  return Get(key).value_or(fallback);
}

int DeploymentSettings::GetInt(const std::string& key, int fallback) const {
  const auto v = Get(key);
  if (!v) return fallback;
  try {
    return std::stoi(*v);
  } catch (const std::exception&) {
    return fallback;
  }
}

double DeploymentSettings::GetDouble(const std::string& key, double fallback) const {
  const auto v = Get(key);
  if (!v) return fallback;
  try {
    size_t used = 0;
    const double d = std::stod(*v, &used);
    // Text after the number rejects the whole value: "1.5x" stops at 3 of 4 characters and gives
    // the fallback.
    return used == v->size() ? d : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace platform
