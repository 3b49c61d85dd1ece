#include "platform/storage/deployment_settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/storage/content_error.h"
#include "platform/storage/json_file.h"
#include "platform/text/numbers.h"

namespace platform {

namespace {
void Flatten(const nlohmann::json& j, const std::string& prefix, std::map<std::string, std::string>& out) {
  for (const auto& [k, v] : j.items()) {
    const std::string key = prefix.empty() ? k : prefix + "." + k;
    if (v.is_object()) {
      Flatten(v, key, out);
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else if (!v.is_null()) {
      out[key] = v.dump();
    }
  }
}
}  // namespace

void DeploymentSettings::LoadFile(const std::filesystem::path& file) {
  // A settings file that was named but is not there is a mistake worth stopping for.
  const auto j = ReadJsonFile(file.string());
  if (!j.is_object()) throw ContentError(file.string(), "", "settings must be an object");
  Flatten(j, "", values_);
}

std::string DeploymentSettings::EnvironmentName(const std::string& key) {
  std::string name = "PARVEL_";
  for (char c : key)
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
  return name;
}

std::optional<std::string> DeploymentSettings::Get(const std::string& key) const {
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string DeploymentSettings::GetOr(const std::string& key, const std::string& fallback) const {
  return Get(key).value_or(fallback);
}

namespace {

// Where a value came from, for the message: the environment's name wins as it does in Get.
std::string Source(const std::string& key) {
  const std::string env = DeploymentSettings::EnvironmentName(key);
  return std::getenv(env.c_str()) ? " (from " + env + ")" : "";
}

// The value as the message shows it: a long one only by its start. (The log and the terminal
// escape what the message holds.)
std::string Quoted(const std::string& value) {
  constexpr size_t kShown = 64;
  return "\"" + value.substr(0, kShown) + (value.size() > kShown ? "...\"" : "\"");
}

}  // namespace

int DeploymentSettings::GetInt(const std::string& key, int fallback, int min, int max) const {
  const auto v = Get(key);
  if (!v) return fallback;
  const std::string& text = *v;
  const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  const bool whole =
      text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  const std::string range = std::to_string(min) + " to " + std::to_string(max);
  if (!whole || ec == std::errc::invalid_argument || end != text.data() + text.size())
    throw SettingError(key, Quoted(text) + Source(key) + " is not a whole number (it takes " + range + ")");
  if (ec == std::errc::result_out_of_range || value < min || value > max)
    throw SettingError(key, Quoted(text) + Source(key) + " is outside " + range);
  return static_cast<int>(value);
}

int DeploymentSettings::GetInt(const std::string& key, int fallback) const {
  return GetInt(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

double DeploymentSettings::GetDouble(const std::string& key, double fallback, double min, double max) const {
  const auto v = Get(key);
  if (!v) return fallback;
  const std::string& text = *v;
  // The invariant format, without the blanks and the '+' it lets stand around a number.
  const size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  const bool plain = text.size() > at && std::isdigit(static_cast<unsigned char>(text[at])) &&
                     text.find_first_not_of("0123456789.eE+-", at) == std::string::npos;
  const auto parsed = plain ? ParseInvariantDouble(text) : std::nullopt;
  const std::string range = fmt::format("{:g} to {:g}", min, max);
  if (!parsed)
    throw SettingError(key, Quoted(text) + Source(key) + " is not a number (it takes " + range + ")");
  const double value = *parsed;
  if (value < min || value > max)
    throw SettingError(key, Quoted(text) + Source(key) + " is outside " + range);
  return value;
}

}  // namespace platform
