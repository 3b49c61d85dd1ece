// The stored settings file as a crash or another program may have left it: read, changed and
// written back, after which it reads back the same. And the same bytes as a deployment settings
// file: a number is taken only when it is all number and in its range, or refused by its key.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/storage/deployment_settings.h"
#include "platform/storage/settings_store.h"

namespace {

void CheckDeploymentNumbers(const std::filesystem::path& file) {
  platform::DeploymentSettings deployment;
  try {
    deployment.LoadFile(file);
  } catch (const std::exception&) {
    return;  // not a settings file: refused as a whole, with its reason
  }
  for (const char* key : {"step", "OrderMailSettings.smtpPort", "Http.totalTimeoutMs", "Resellers.ratio"}) {
    try {
      const int v = deployment.GetInt(key, 1, 1, 65535);
      if (v < 1 || v > 65535) parvel::fuzz::Broken("a number is taken only in its range");
      if (const auto text = deployment.Get(key))
        if (text->empty() || text->find_first_not_of("0123456789") != std::string::npos)
          parvel::fuzz::Broken("a whole number is taken only when it is all digits");
    } catch (const platform::SettingError& e) {
      if (e.key() != key) parvel::fuzz::Broken("a refused number names its key");
    }
    try {
      const double d = deployment.GetDouble(key, 0.5, -1e6, 1e6);
      if (!(d >= -1e6 && d <= 1e6)) parvel::fuzz::Broken("a decimal number is taken only in its range");
    } catch (const platform::SettingError& e) {
      if (e.key() != key) parvel::fuzz::Broken("a refused number names its key");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  const auto file = parvel::fuzz::Scratch() / "settings.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CheckDeploymentNumbers(file);
  platform::SettingsStore store(file);
  const int before = store.GetInt("step", 7);
  store.SetInt("step", before + (before < 1000000 ? 1 : -1));
  platform::SettingsStore again(file);
  if (again.GetInt("step") != store.GetInt("step")) parvel::fuzz::Broken("a written value reads back");
  return 0;
}
