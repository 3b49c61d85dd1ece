#pragma once
// HTTP settings from the deployment settings: "Http.connectTimeoutMs", "Http.totalTimeoutMs" and
// "Http.caBundle" (a CA bundle trusted in place of the system's, for tests) and "Http.maxBodyBytes"
// (the longest answer taken).
#include "platform/net/http_client.h"
#include "platform/storage/deployment_settings.h"

namespace platform {

inline HttpSettings ReadHttpSettings(const DeploymentSettings& settings) {
  HttpSettings s;
  s.connectTimeout = std::chrono::milliseconds(
      settings.GetInt("Http.connectTimeoutMs", static_cast<int>(s.connectTimeout.count())));
  s.totalTimeout = std::chrono::milliseconds(
      settings.GetInt("Http.totalTimeoutMs", static_cast<int>(s.totalTimeout.count())));
  if (auto ca = settings.Get("Http.caBundle"); ca && !ca->empty()) s.caBundle = *ca;
  if (const int max = settings.GetInt("Http.maxBodyBytes", 0); max > 0)
    s.maxBodyBytes = static_cast<size_t>(max);
  return s;
}

}  // namespace platform
