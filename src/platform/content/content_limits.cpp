/*
 * Tests byte ranges with checked arithmetic, where an overflow counts as not fitting.
 */
#include "platform/content/content_limits.h"

namespace platform {

bool RangeFits(size_t offset, size_t length, size_t size) {
  const auto end = CheckedAdd(offset, length);
  return end && *end <= size;
}

bool ElementsFit(size_t offset, size_t count, size_t stride, size_t elementSize, size_t size) {
  if (count == 0) return offset <= size;
  // Three 12-byte elements at stride 16 need 32 + 12 = 44 bytes.
  const auto last = CheckedMul(count - 1, stride);
  if (!last) return false;
  const auto start = CheckedAdd(offset, *last);
  return start && RangeFits(*start, elementSize, size);
}

}  // namespace platform
