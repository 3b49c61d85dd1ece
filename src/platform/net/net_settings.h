#pragma once
// HTTP settings from the deployment settings: "Http.connectTimeoutMs", "Http.totalTimeoutMs" and
// "Http.caBundle" (a CA bundle trusted in place of the system's, for tests) and "Http.maxBodyBytes"
// (the longest answer taken).
#include "platform/net/http_client.h"
#include "platform/storage/deployment_settings.h"

namespace platform {

// What a timeout setting takes: at least a millisecond (0 or less would fail every transfer at
// once), at most an hour.
inline constexpr int kMaxTimeoutMs = 3'600'000;
// The longest answer a setting may allow.
inline constexpr int kMaxBodyBytesSetting = 1 << 30;

// SettingError naming the key when a value is not a whole number in its range.
inline HttpSettings ReadHttpSettings(const DeploymentSettings& settings) {
  HttpSettings s;
  s.connectTimeout = std::chrono::milliseconds(
      settings.GetInt("Http.connectTimeoutMs", static_cast<int>(s.connectTimeout.count()), 1, kMaxTimeoutMs));
  s.totalTimeout = std::chrono::milliseconds(
      settings.GetInt("Http.totalTimeoutMs", static_cast<int>(s.totalTimeout.count()), 1, kMaxTimeoutMs));
  if (auto ca = settings.Get("Http.caBundle"); ca && !ca->empty()) s.caBundle = *ca;
  s.maxBodyBytes = static_cast<size_t>(
      settings.GetInt("Http.maxBodyBytes", static_cast<int>(s.maxBodyBytes), 1, kMaxBodyBytesSetting));
  return s;
}

}  // namespace platform
