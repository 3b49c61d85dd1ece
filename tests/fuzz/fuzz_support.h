#pragma once
// Shared by the fuzz targets: the input split into fields, one scratch folder per process, and
// the application log kept quiet (a finding is what the sanitizers say, not what the app logs).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/storage/data_folder.h"

namespace parvel::fuzz {

// Splits at every "\x1f" (unit separator) into at most `max` fields; the last takes the rest.
inline std::vector<std::string_view> Fields(const uint8_t* data, size_t size, size_t max) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> out;
  while (out.size() + 1 < max) {
    const size_t at = all.find('\x1f');
    if (at == std::string_view::npos) break;
    out.push_back(all.substr(0, at));
    all.remove_prefix(at + 1);
  }
  out.push_back(all);
  return out;
}

inline void QuietLog() {
  static const bool once = [] {
    platform::Registry::Get().log().SetEcho(false);
    return true;
  }();
  (void)once;
}

// A folder for the run's files, removed when the process ends normally.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path path = [] {
    auto p = platform::DataFolder::MakeTemporary("parvel-fuzz");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return p;
  }();
  return path;
}

// Aborts with a message: the fuzzer reports the input that broke the invariant.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace parvel::fuzz
