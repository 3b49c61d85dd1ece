#pragma once
// Textures uploaded until their picture changes (its version) or goes, keyed by the picture;
// a missing or broken picture draws as one white texel.
#include <GLES3/gl3.h>

#include <map>
#include <memory>

#include "platform/render/gles/gl_names.h"
#include "platform/render/texture.h"

namespace platform::gles {

class TextureCache {
 public:
  TextureCache();
  GLuint Get(const std::shared_ptr<Texture>& t);
  GLuint white() const { return white_.get(); }
  // Drops textures whose picture is gone or that were not drawn for a while.
  void Sweep();
  int uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    uint64_t version = 0;
    GlTexture id;
    int unused = 0;
  };
  std::map<const Texture*, Entry> textures_;
  GlTexture white_;
  int uploads_ = 0;
};

}  // namespace platform::gles
