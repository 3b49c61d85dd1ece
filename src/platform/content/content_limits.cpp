#include "platform/content/content_limits.h"

namespace platform {

bool RangeFits(size_t offset, size_t length, size_t size) {
  const auto end = CheckedAdd(offset, length);
  return end && *end <= size;
}

bool ElementsFit(size_t offset, size_t count, size_t stride, size_t elementSize, size_t size) {
  if (count == 0) return offset <= size;
  const auto last = CheckedMul(count - 1, stride);
  if (!last) return false;
  const auto start = CheckedAdd(offset, *last);
  return start && RangeFits(*start, elementSize, size);
}

bool CutText(std::string& text, size_t limit) {
  if (text.size() <= limit) return false;
  size_t end = limit;
  // Back to the start of the character that the limit would split (at most 3 bytes: bytes that
  // are not UTF-8 are cut where they stand).
  for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++k) --end;
  text.resize(end);
  return true;
}

}  // namespace platform
