/*
 * Converts between the file system's seconds and nanoseconds and the system clock's time points,
 * for the access time alone. Failures come back as an empty optional or false, not as exceptions.
 */
#include "platform/storage/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

std::optional<std::chrono::system_clock::time_point> LastAccessTime(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  auto since = std::chrono::seconds(st.st_atim.tv_sec) + std::chrono::nanoseconds(st.st_atim.tv_nsec);
  // The system clock may tick more coarsely than nanoseconds, so the cast can drop the last
  // digits.
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

bool SetLastAccessTime(const std::filesystem::path& file, std::chrono::system_clock::time_point when) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(ns / 1000000000);
  times[0].tv_nsec = static_cast<long>(ns % 1000000000);
  times[1].tv_sec = 0;
  // The second entry is the write time, and this value tells the system to leave it alone.
  times[1].tv_nsec = UTIME_OMIT;
  return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

}  // namespace platform
