#pragma once
// What a kept picture (the yard, the shadow map) was drawn from, compared whole to know whether it
// still holds. The words keep their storage between frames.
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/render_frame.h"

namespace platform::gles {

struct DrawSignature {
  std::vector<uint32_t> words;
  void Clear() { words.clear(); }
  void Add(uint32_t v) { words.push_back(v); }
  void Add(uint64_t v) {
    words.push_back(static_cast<uint32_t>(v));
    words.push_back(static_cast<uint32_t>(v >> 32));
  }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Add(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    words.push_back(u);
  }
  void Add(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) Add(v[i]);
  }
  void Add(const Mat4& m) { Add(glm::value_ptr(m), 16); }
  void Add(const Vec3& v) { Add(glm::value_ptr(v), 3); }
  void Add(const Vec4& v) { Add(glm::value_ptr(v), 4); }
  void Add(const std::shared_ptr<Texture>& t) {
    Add(static_cast<const void*>(t.get()));
    Add(t ? t->version : 0u);
  }
  void Add(const MeshDraw& d) {
    Add(static_cast<const void*>(d.mesh.get()));
    Add(d.mesh->version);
    Add(static_cast<uint64_t>(d.submesh));
    Add(d.model);
    Add(static_cast<uint32_t>(d.blendWeights.size()));
    Add(d.blendWeights.data(), d.blendWeights.size());
  }
};

// Swaps `fresh` into `kept` and says whether they differed.
inline bool Changed(DrawSignature& kept, DrawSignature& fresh) {
  if (kept.words == fresh.words) return false;
  std::swap(kept.words, fresh.words);
  return true;
}

}  // namespace platform::gles
