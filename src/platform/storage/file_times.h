#pragma once
// A file's last access time, which the file system keeps apart from the write time.
#include <chrono>
#include <filesystem>
#include <optional>

namespace platform {

std::optional<std::chrono::system_clock::time_point> LastAccessTime(const std::filesystem::path& file);
// Sets the access time only (tests and tools); false when the file cannot be touched.
bool SetLastAccessTime(const std::filesystem::path& file, std::chrono::system_clock::time_point when);

}  // namespace platform
