#pragma once
// A material: a shader kind and named properties ("_Color", "_MainTex", "_OcclusionMap",
// "_AtmosphereThickness", ...). Materials are shared by pointer; a renderer that changes its own
// copy clones it first.
#include <map>
#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace platform {

class Material {
 public:
  // Shader kinds the backends know: "Standard" (lit), "Unlit", "ShadowCatcher", "Sky", "Line", "Text".
  std::string shader = "Standard";
  std::string name;

  Vec4 color() const { return GetColor("_Color"); }
  void SetColor(const Vec4& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Vec2 mainTextureScale{1.f, 1.f};
  Vec2 mainTextureOffset{0.f, 0.f};

  bool HasProperty(const std::string& name) const {
    return colors_.count(name) || floats_.count(name) || textures_.count(name);
  }
  Vec4 GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Vec4(1.f) : it->second;
  }
  void SetColor(const std::string& name, const Vec4& c) { colors_[name] = c; }
  float GetFloat(const std::string& name, float fallback = 0.f) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
  }
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
  }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { textures_[name] = std::move(t); }

  const std::map<std::string, Vec4>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

 private:
  std::map<std::string, Vec4> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace platform
