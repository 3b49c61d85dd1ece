/*
 * Turns a program key into the text that specialises a shader source and into a readable name.
 * Both builders walk the same switch table for the key's kind, so the name lists the defines
 * really set, in the same order. A feature bit missing from the table still makes a distinct key
 * but adds no define.
 */
#include "platform/render/gles/program_variants.h"

#include <span>

namespace platform::gles {

namespace {
struct Switch {
  uint32_t bit;
  const char* define;
};

constexpr Switch kMeshSwitches[] = {
    {mesh_feature::kLit, "LIT"},
    {mesh_feature::kShadow, "SHADOW"},
    {mesh_feature::kCatcher, "CATCHER"},
    {mesh_feature::kMainTexture, "MAIN_TEXTURE"},
    {mesh_feature::kOcclusionMap, "OCCLUSION_MAP"},
    {1u << (mesh_feature::kLightShift + 0), "LIGHT0"},
    {1u << (mesh_feature::kLightShift + 1), "LIGHT1"},
    {1u << (mesh_feature::kLightShift + 2), "LIGHT2"},
    {1u << (mesh_feature::kLightShift + 3), "LIGHT3"},
    {mesh_feature::kAlphaMask, "ALPHA_MASK"},
    {mesh_feature::kNormalMap, "NORMAL_MAP"},
    {mesh_feature::kMetalRoughMap, "METAL_ROUGH_MAP"},
    {mesh_feature::kEmission, "EMISSION"},
    {mesh_feature::kEmissionMap, "EMISSION_MAP"},
    {mesh_feature::kTransmission, "TRANSMISSION"},
    {mesh_feature::kMatte, "MATTE"},
};
constexpr Switch kScreenSwitches[] = {
    {screen_feature::kSky, "SKY"},
    {screen_feature::kCameraImage, "CAMERA_IMAGE"},
    {screen_feature::kCopy, "COPY"},
};
constexpr Switch kSpriteSwitches[] = {
    {sprite_feature::kTexture, "SPRITE_TEXTURE"},
    {sprite_feature::kGlyphs, "GLYPHS"},
};

// Depth has no switches, so it gets an empty span and its preamble is the version line alone.
std::span<const Switch> SwitchesOf(ProgramKind kind) {
  switch (kind) {
    case ProgramKind::Mesh:
      return kMeshSwitches;
    case ProgramKind::Screen:
      return kScreenSwitches;
    case ProgramKind::Sprite:
      return kSpriteSwitches;
    case ProgramKind::Depth:
      break;
  }
  return {};
}

const char* KindName(ProgramKind kind) {
  switch (kind) {
    case ProgramKind::Mesh:
      return "mesh";
    case ProgramKind::Depth:
      return "shadow depth";
    case ProgramKind::Screen:
      return "screen";
    case ProgramKind::Sprite:
      return "sprite";
  }
  return "?";
}

// The shadowed light is a number, not a switch.
bool HasShadowLight(const ProgramKey& key) {
  using namespace mesh_feature;
  // A catcher samples the shadow without being lit, so it gets no shadow light number.
  return key.kind == ProgramKind::Mesh && (key.features & kShadow) && (key.features & kLit);
}
// Bits 12 to 13 moved down: 0x2000 gives light 2.
int ShadowLight(const ProgramKey& key) {
  return static_cast<int>((key.features & mesh_feature::kShadowLightMask) >> mesh_feature::kShadowLightShift);
}
}  // namespace

// GLSL ES wants the version line first, so the defines follow it. Features 0x1203 define LIT,
// SHADOW and LIGHT1, then SHADOW_LIGHT as 1.
std::string VariantPreamble(const ProgramKey& key) {
  std::string s = "#version 300 es\n";
  for (const Switch& w : SwitchesOf(key.kind))
    if (key.features & w.bit) s += std::string("#define ") + w.define + "\n";
  if (HasShadowLight(key)) s += "#define SHADOW_LIGHT " + std::to_string(ShadowLight(key)) + "\n";
  return s;
}

// The same 0x1203 reads "mesh LIT SHADOW LIGHT1 SHADOW_LIGHT=1".
std::string VariantName(const ProgramKey& key) {
  std::string s = KindName(key.kind);
  for (const Switch& w : SwitchesOf(key.kind))
    if (key.features & w.bit) s += std::string(" ") + w.define;
  if (HasShadowLight(key)) s += " SHADOW_LIGHT=" + std::to_string(ShadowLight(key));
  return s;
}

}  // namespace platform::gles
