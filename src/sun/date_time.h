#pragma once
// A calendar date and clock time without time zone (proleptic Gregorian calendar), to the second.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class DeviceClock;
}

namespace parvel {

struct DateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  // The local date and time the phone's clock shows now.
  static DateTime Now(const platform::DeviceClock& clock);
  // "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DDTHH:MM:SS"; nothing for a malformed or impossible date.
  static std::optional<DateTime> Parse(std::string_view text);

  bool IsValid() const;
  bool isLeapYear() const { return IsLeapYear(year); }
  // 1 for 1 January.
  int dayOfYear() const;
  // Seconds since 1970-01-01 00:00:00 of the same clock.
  int64_t ToSeconds() const;
  static DateTime FromSeconds(int64_t seconds);
  DateTime AddSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }
  DateTime AddMinutes(int64_t minutes) const { return AddSeconds(minutes * 60); }
  DateTime AddDays(int64_t days) const { return AddSeconds(days * 86400); }
  std::string ToString() const;

  bool operator==(const DateTime&) const = default;
};

// Seconds from b to a.
inline int64_t operator-(const DateTime& a, const DateTime& b) {
  return a.ToSeconds() - b.ToSeconds();
}

}  // namespace parvel
