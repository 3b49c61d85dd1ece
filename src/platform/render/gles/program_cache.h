#pragma once
// The program variants built so far, by key: each built on its first use, its samplers tied to
// their fixed texture units, and made current only when it is not already.
#include <GLES3/gl3.h>

#include <unordered_map>

#include "platform/render/gles/gl_names.h"
#include "platform/render/gles/program_variants.h"

namespace platform::gles {

// A program with its uniform locations looked up once per name (names are literals). `stamp`
// names the pass whose shared uniforms it holds.
struct Program {
  GlProgram id;
  int stamp = -1;
  std::unordered_map<const char*, GLint> locations;
  GLint operator[](const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    return locations[uniform] = glGetUniformLocation(id.get(), uniform);
  }
};

class ProgramCache {
 public:
  // The variant of the key, made current; throws RenderError with the driver's log.
  Program& Use(const ProgramKey& key);
  // Another user (a side pass) bound its own program: the next Use binds again.
  void Forget() { current_ = 0; }
  int size() const { return static_cast<int>(programs_.size()); }

 private:
  std::unordered_map<uint64_t, Program> programs_;
  GLuint current_ = 0;
};

}  // namespace platform::gles
