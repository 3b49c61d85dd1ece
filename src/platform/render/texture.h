#pragma once
// An RGBA8 image that renderers sample. `version` grows on every change, so a backend uploads
// it again only when it changed.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class TextureWrap { Repeat, Clamp, Mirror };

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
  // How coordinates outside 0..1 read, across (u) and up (v).
  TextureWrap wrapU = TextureWrap::Repeat;
  TextureWrap wrapV = TextureWrap::Repeat;
  bool smooth = true;  // false: nearest texel, no mipmaps (pixel art, lookup tables)
  int mipLevels = 0;   // mip levels sampled: 0 all, 1 none below the picture itself
  uint64_t version = 1;
  void Touch() { ++version; }
  void SetWrap(TextureWrap w) { wrapU = wrapV = w; }
};

}  // namespace platform
