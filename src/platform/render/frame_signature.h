#pragma once
// Everything a drawn frame depends on, as words: two frames with equal signatures draw the same
// picture. A screen that shows frames draws only those whose signature changed (a page at rest
// draws nothing). Meshes and textures count by identity and version, materials by their values;
// what an opaque user-interface panel over the whole screen hides does not count.
#include <cstdint>
#include <vector>

namespace platform {

struct RenderFrame;

class FrameSignature {
 public:
  // The frame's words, in storage kept from call to call. The frame's samples are left out: the
  // same picture drawn with more samples is the same picture, only smoother.
  void Take(const RenderFrame& frame);
  bool operator==(const FrameSignature& other) const { return words_ == other.words_; }
  bool operator!=(const FrameSignature& other) const { return !(*this == other); }
  void swap(FrameSignature& other) noexcept { words_.swap(other.words_); }
  void Clear() { words_.clear(); }
  bool empty() const { return words_.empty(); }
  const std::vector<uint32_t>& words() const { return words_; }

 private:
  std::vector<uint32_t> words_;
};

}  // namespace platform
