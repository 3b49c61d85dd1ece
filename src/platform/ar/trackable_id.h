#pragma once
// The identity of a tracked thing (plane, point): 128 bits held as two unsigned 64-bit halves.
// The all-zero id means "none".
#include <cstdint>
#include <string>

namespace platform {

struct TrackableId {
  uint64_t subId1 = 0;
  uint64_t subId2 = 0;

  static constexpr TrackableId invalid() { return {}; }
  constexpr bool IsZero() const { return subId1 == 0 && subId2 == 0; }
  constexpr bool operator==(const TrackableId&) const = default;
  // "0123456789ABCDEF-0123456789ABCDEF"
  std::string ToString() const;
};

struct TrackableIdHash {
  size_t operator()(const TrackableId& id) const { return id.subId1 * 0x9E3779B97F4A7C15ull ^ id.subId2; }
};

}  // namespace platform
