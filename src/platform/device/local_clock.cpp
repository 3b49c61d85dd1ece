#include "platform/device/local_clock.h"

#include <cmath>

namespace platform {

LocalTime SimulatedLocalClock::Now() const {
  // Calendar arithmetic through the C library, in UTC so that no time zone or summer time
  // of the machine running the simulation comes in.
  std::tm t{};
  t.tm_year = start_.year - 1900;
  t.tm_mon = start_.month - 1;
  t.tm_mday = start_.day;
  t.tm_hour = start_.hour;
  t.tm_min = start_.minute;
  t.tm_sec = start_.second;
  const std::time_t at = timegm(&t) + static_cast<std::time_t>(std::floor(elapsed_));
  std::tm out{};
  gmtime_r(&at, &out);
  return {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec};
}

}  // namespace platform
