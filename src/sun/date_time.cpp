/*
 * Converts between calendar fields and a count of seconds, so that date arithmetic is plain
 * integer addition. ToSeconds goes through DaysFromCivil; FromSeconds splits off whole days and
 * goes back through CivilFromDays. Parse has IsValid check the fields, while the conversions take
 * them as given.
 */
#include "sun/date_time.h"

#include <charconv>

#include <fmt/format.h>

#include "platform/device/device_clock.h"

namespace parvel {

namespace {
// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day comes last: 2024-02-29 belongs to year 2023 here.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of that March-based year from 0: 1 March gives 0, 29 February 337 + 29 - 1 = 365.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  // Division truncates towards zero; the 146096 taken off a negative count makes it round down
  // instead.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so their civil year is one higher.
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Digits are checked first because from_chars would also take a minus sign or stop early at a
// letter.
bool ReadInt(std::string_view text, size_t pos, size_t len, int& out) {
  if (pos + len > text.size()) return false;
  for (size_t i = pos; i < pos + len; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + pos, text.data() + pos + len, out);
  return true;
}
}  // namespace

bool DateTime::IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Also keeps the index inside kDays.
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

DateTime DateTime::Now(const platform::DeviceClock& clock) {
  return FromSeconds(clock.localSeconds());
}

std::optional<DateTime> DateTime::Parse(std::string_view t) {
  DateTime d;
  // The length test comes first, so the fixed positions below all exist.
  if (t.size() != 19 || t[4] != '-' || t[7] != '-' || (t[10] != ' ' && t[10] != 'T') || t[13] != ':' ||
      t[16] != ':')
    return std::nullopt;
  if (!ReadInt(t, 0, 4, d.year) || !ReadInt(t, 5, 2, d.month) || !ReadInt(t, 8, 2, d.day) ||
      !ReadInt(t, 11, 2, d.hour) || !ReadInt(t, 14, 2, d.minute) || !ReadInt(t, 17, 2, d.second))
    return std::nullopt;
  // Refuses well-formed but impossible dates such as 2023-02-29.
  if (!d.IsValid()) return std::nullopt;
  return d;
}

bool DateTime::IsValid() const {
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 &&
         minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

int DateTime::dayOfYear() const {
  return static_cast<int>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                          DaysFromCivil(year, 1, 1)) +
         1;
}

int64_t DateTime::ToSeconds() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

DateTime DateTime::FromSeconds(int64_t s) {
  DateTime d;
  // Rounding down keeps rest in 0..86399 before 1970 too: -1 gives day -1 and rest 86399, which is
  // 1969-12-31 23:59:59.
  const int64_t days = FloorDiv(s, 86400);
  int64_t rest = s - days * 86400;
  CivilFromDays(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(rest / 3600);
  rest %= 3600;
  d.minute = static_cast<int>(rest / 60);
  d.second = static_cast<int>(rest % 60);
  return d;
}

std::string DateTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

}  // namespace parvel
