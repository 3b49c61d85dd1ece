#pragma once
// A material: a shader kind and named properties. Materials are shared by pointer; a renderer
// that changes its own copy clones it first.
//
// Properties the "Standard" shader reads (metallic-roughness shading):
//   "_Color" base colour (times the vertex colour), "_MainTex" base-colour texture (alpha too),
//   "_Metallic" 0..1, "_Glossiness" 1 - roughness,
//   "_MetallicRoughnessMap" (green: roughness, blue: metallic; multiplies the two factors),
//   "_BumpMap" tangent-space normal map (green up), "_BumpScale",
//   "_OcclusionMap" (red), "_OcclusionStrength",
//   "_EmissionColor" (linear, may exceed 1), "_EmissionMap",
//   "_Cutoff" alpha threshold of AlphaMode::Mask,
//   "_Transmission" 0..1: the share of light from behind that a fabric lets through.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace platform {

// Opaque ignores alpha; Mask draws a fragment only where alpha reaches "_Cutoff"; Blend mixes
// with what is behind and is drawn after everything opaque, farthest first.
enum class AlphaMode { Opaque, Mask, Blend };

// Where a texture slot reads its coordinates: which UV set of the mesh and an affine transform of
// them (in the renderer's convention: v = 0 is the bottom row of the picture).
struct TextureMapping {
  int uvSet = 0;  // 0 or 1
  // Columns of a 3x2 matrix: uv' = m0 * u + m1 * v + m2.
  Vec2 m0{1.f, 0.f};
  Vec2 m1{0.f, 1.f};
  Vec2 m2{0.f, 0.f};
  bool IsIdentity() const { return m0 == Vec2(1.f, 0.f) && m1 == Vec2(0.f, 1.f) && m2 == Vec2(0.f); }
  Vec2 Apply(const Vec2& uv) const { return m0 * uv.x + m1 * uv.y + m2; }
};

// The shader kinds the backends know, by their names in the content: "Standard" (lit), "Unlit",
// "ShadowCatcher", "Sky", "Line", "Text". Any other name draws as Standard.
enum class ShaderKind : uint8_t { Standard, Unlit, ShadowCatcher, Sky, Line, Text };

// A material's shader: its name as the content gives it, resolved to its kind once when it is
// set, so that drawing compares kinds, not names.
class MaterialShader {
 public:
  MaterialShader(std::string name = "Standard") : name_(std::move(name)), kind_(KindOf(name_)) {}
  MaterialShader(const char* name) : MaterialShader(std::string(name)) {}
  ShaderKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  friend bool operator==(const MaterialShader& s, std::string_view name) { return s.name_ == name; }
  friend bool operator==(const MaterialShader& s, ShaderKind kind) { return s.kind_ == kind; }

  static ShaderKind KindOf(std::string_view name) {
    if (name == "Unlit") return ShaderKind::Unlit;
    if (name == "ShadowCatcher") return ShaderKind::ShadowCatcher;
    if (name == "Sky") return ShaderKind::Sky;
    if (name == "Line") return ShaderKind::Line;
    if (name == "Text") return ShaderKind::Text;
    return ShaderKind::Standard;
  }

 private:
  std::string name_;
  ShaderKind kind_;
};

class Material {
 public:
  MaterialShader shader;
  std::string name;
  AlphaMode alphaMode = AlphaMode::Opaque;

  Vec4 color() const { return GetColor("_Color"); }
  void SetColor(const Vec4& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  // Tiling of every texture slot, applied to the mesh's coordinates before a slot's own mapping.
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
  // A texture slot's coordinates; the identity on set 0 unless set.
  TextureMapping GetMapping(const std::string& name) const {
    auto it = mappings_.find(name);
    return it == mappings_.end() ? TextureMapping{} : it->second;
  }
  void SetMapping(const std::string& name, const TextureMapping& m) { mappings_[name] = m; }

  const std::map<std::string, Vec4>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }
  const std::map<std::string, TextureMapping>& mappings() const { return mappings_; }

 private:
  std::map<std::string, Vec4> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, TextureMapping> mappings_;
};

}  // namespace platform
