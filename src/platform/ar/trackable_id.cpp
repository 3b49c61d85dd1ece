/*
 * Writes an id as two zero-padded upper-case hex halves, so texts have equal length.
 */
#include "platform/ar/trackable_id.h"

#include <cstdio>

namespace platform {

std::string TrackableId::ToString() const {
  // Needs 34: two halves, dash and terminator.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016llX-%016llX", static_cast<unsigned long long>(subId1),
                static_cast<unsigned long long>(subId2));
  return buf;
}

}  // namespace platform
