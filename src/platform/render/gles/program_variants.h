#pragma once
// Programs specialised per kind of draw. A variant is a source of shaders.h (the kind) with a set
// of switches (the features), each switch a #define put before the source; the backend picks the
// variant for each draw and the cache compiles it on first use and keeps it by key.
//
// A new switch: add a bit and its define to the kind's list below, write its #ifdef block in
// shaders.h, and set the bit where the backend chooses the draw's features. Nothing else.
#include <cstdint>
#include <string>

namespace platform::gles {

enum class ProgramKind : uint8_t { Mesh, Depth, Screen, Sprite };

namespace mesh_feature {
inline constexpr uint32_t kLit = 1u << 0;           // ambient and directional lights
inline constexpr uint32_t kShadow = 1u << 1;        // samples the shadow map
inline constexpr uint32_t kCatcher = 1u << 2;       // only darkens where the shadow falls
inline constexpr uint32_t kMainTexture = 1u << 3;   // "_MainTex"
inline constexpr uint32_t kOcclusionMap = 1u << 4;  // "_OcclusionMap"
// Bits 8..11: lights 0..3 of the frame that light the draw.
inline constexpr int kLightShift = 8;
inline constexpr uint32_t kLightMask = 0xFu << kLightShift;
// Bits 12..13: which light casts the shadow (with kShadow and kLit).
inline constexpr int kShadowLightShift = 12;
inline constexpr uint32_t kShadowLightMask = 0x3u << kShadowLightShift;
// The material's further maps and modes.
inline constexpr uint32_t kAlphaMask = 1u << 16;      // AlphaMode::Mask: "_Cutoff"
inline constexpr uint32_t kNormalMap = 1u << 17;      // "_BumpMap", with the mesh's tangents
inline constexpr uint32_t kMetalRoughMap = 1u << 18;  // "_MetallicRoughnessMap"
inline constexpr uint32_t kEmission = 1u << 19;       // "_EmissionColor" not black
inline constexpr uint32_t kEmissionMap = 1u << 20;    // "_EmissionMap"
inline constexpr uint32_t kTransmission = 1u << 21;   // "_Transmission" above 0: light through a fabric
inline constexpr uint32_t kMatte = 1u << 22;          // no metal, "_Glossiness" 0: no highlight
}  // namespace mesh_feature

namespace screen_feature {
inline constexpr uint32_t kSky = 1u << 0;
inline constexpr uint32_t kCameraImage = 1u << 1;
inline constexpr uint32_t kCopy = 1u << 2;
}  // namespace screen_feature

namespace sprite_feature {
// Neither: one colour per vertex (lines, plain UI rectangles).
inline constexpr uint32_t kTexture = 1u << 0;  // UI images, the flare
inline constexpr uint32_t kGlyphs = 1u << 1;   // text: white glyph atlas, coverage in alpha
}  // namespace sprite_feature

struct ProgramKey {
  ProgramKind kind = ProgramKind::Mesh;
  uint32_t features = 0;
  uint64_t packed() const { return (static_cast<uint64_t>(kind) << 32) | features; }
};

// "#version 300 es" and the defines of the key, to go before the kind's source.
std::string VariantPreamble(const ProgramKey& key);
// A short name for errors and logs: "mesh LIT SHADOW LIGHT0".
std::string VariantName(const ProgramKey& key);

}  // namespace platform::gles
