#pragma once
// Limits for everything read from a file: overflow-safe arithmetic for offsets, strides and counts,
// and the nesting depth a reader or builder accepts, so that a hostile file fails with a message
// instead of reading out of bounds or exhausting the stack.
#include <cstddef>
#include <optional>

#include "platform/storage/json_file.h"

namespace platform {

// Deepest node tree a template or a model may build (the root is depth 1).
inline constexpr int kMaxNodeDepth = 64;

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
