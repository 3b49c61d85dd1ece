#pragma once
// Limits for everything read from a file: overflow-safe arithmetic for offsets, strides and counts,
// and the nesting depth a reader or builder accepts, so that a hostile file fails with a message
// instead of reading out of bounds or exhausting the stack.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/storage/json_file.h"

namespace platform {

// Deepest node tree a template or a model may build (the root is depth 1).
inline constexpr int kMaxNodeDepth = 64;

// The longest text one key of a table or one field of a content file or list may give (bytes);
// a longer one is cut, with a warning naming the file and the key. The texts the app shows are a
// few hundred bytes.
inline constexpr size_t kMaxTextBytes = 8192;
// The most glyphs one text draws; what follows is left out. With the above, the vertices of a
// text stay within a couple of megabytes whatever it is given.
inline constexpr size_t kMaxTextGlyphs = 8192;

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 character; true when it was cut.
bool CutText(std::string& text, size_t limit = kMaxTextBytes);

// a + b and a * b, or nothing when the result does not fit.
inline std::optional<size_t> CheckedAdd(size_t a, size_t b) {
  size_t r;
  if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
  return r;
}
inline std::optional<size_t> CheckedMul(size_t a, size_t b) {
  size_t r;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}

// Whether `count` elements of `elementSize` bytes, `stride` bytes apart, starting `offset` bytes
// into a range of `size` bytes, lie wholly inside it. Every sum and product is checked.
bool ElementsFit(size_t offset, size_t count, size_t stride, size_t elementSize, size_t size);
// Whether [offset, offset + length) lies inside a range of `size` bytes.
bool RangeFits(size_t offset, size_t length, size_t size);

}  // namespace platform
