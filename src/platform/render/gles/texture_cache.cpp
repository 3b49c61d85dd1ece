/*
 * Copies pictures held in memory into GL textures when they are first asked for, and again when
 * their version number changes. Get marks an entry as used by zeroing its counter, and Sweep
 * raises that counter and erases entries, so the two work as a pair. The calls need a current GL
 * context, and they leave the texture they worked on bound.
 */
#include "platform/render/gles/texture_cache.h"

#include <algorithm>
#include <vector>

namespace platform::gles {

TextureCache::TextureCache() : white_(MakeTexture()) {
  const uint8_t px[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint TextureCache::Get(const std::shared_ptr<Texture>& t) {
  // Four bytes per pixel are needed, so a 2 x 2 picture must hold at least 16. The sides are
  // widened before the product so that it cannot overflow int.
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    return white_.get();
  Entry& g = textures_[t.get()];
  g.unused = 0;
  // The map's key is a bare address, which a new picture may reuse after the old one is freed; the
  // weak pointer tells them apart.
  if (g.id && g.texture.lock() == t && g.version == t->version) return g.id.get();
  if (!g.id) g.id = MakeTexture();
  g.texture = t;
  g.version = t->version;
  ++uploads_;
  // Pictures are stored top row first; GL's first row is v = 0, the bottom.
  std::vector<uint8_t> flipped(t->rgba.size());
  const size_t row = static_cast<size_t>(t->width) * 4;
  // With height 4, row 0 goes to row 3 and row 1 to row 2.
  for (int y = 0; y < t->height; ++y)
    std::copy_n(t->rgba.begin() + static_cast<long>(static_cast<size_t>(y) * row), row,
                flipped.begin() + static_cast<long>(static_cast<size_t>(t->height - 1 - y) * row));
  glBindTexture(GL_TEXTURE_2D, g.id.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  if (t->smooth) {
    // The limit is set before the mipmaps are generated, so that no levels past it are made.
    if (t->mipLevels > 0) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t->mipLevels - 1);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  const auto wrap = [](TextureWrap w) -> GLint {
    return w == TextureWrap::Clamp    ? GL_CLAMP_TO_EDGE
           : w == TextureWrap::Mirror ? GL_MIRRORED_REPEAT
                                      : GL_REPEAT;
  };
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(t->wrapU));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(t->wrapV));
  return g.id.get();
}

void TextureCache::Sweep() {
  for (auto it = textures_.begin(); it != textures_.end();)
    if (it->second.texture.expired() || ++it->second.unused > 2)
      it = textures_.erase(it);
    else
      ++it;
}

}  // namespace platform::gles
