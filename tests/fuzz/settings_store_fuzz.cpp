// The stored settings file as a crash or another program may have left it: read, changed and
// written back, after which it reads back the same.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/storage/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  const auto file = parvel::fuzz::Scratch() / "settings.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::SettingsStore store(file);
  const int before = store.GetInt("step", 7);
  store.SetInt("step", before + (before < 1000000 ? 1 : -1));
  platform::SettingsStore again(file);
  if (again.GetInt("step") != store.GetInt("step")) parvel::fuzz::Broken("a written value reads back");
  return 0;
}
