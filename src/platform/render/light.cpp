/*
 * Reads lights and lens flares from JSON and enters them in the scene host's per-type lists.
 * Fields are read with the member's current value as the fallback, so a missing one keeps its
 * default. The code after a Fail counts on it not returning.
 */
#include "platform/render/light.h"

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/scene/scene_host.h"
#include "platform/content/field_loader.h"

namespace platform {

uint32_t ReadLayerMask(const nlohmann::json& data, const std::string& field, LoadContext& ctx,
                       uint32_t fallback) {
  // A missing or null field gives the fallback, whereas an empty list gives 0, no layers at all.
  if (!data.is_object() || !data.contains(field) || data.at(field).is_null()) return fallback;
  const auto& v = data.at(field);
  // Going through int64_t accepts both -1 and 4294967295, and either becomes a mask with all 32
  // bits set.
  if (v.is_number_integer()) return static_cast<uint32_t>(v.get<int64_t>());
  if (!v.is_array()) ctx.Fail(field, "expected a number or a list of layer names");
  uint32_t mask = 0;
  for (const auto& name : v) {
    if (!name.is_string()) ctx.Fail(field, "expected layer names");
    const int index = ctx.assets().LayerIndex(name.get<std::string>());
    // The range keeps the shift below within the mask's 32 bits. Layers 0 and 3 give 1 | 8 = 9.
    if (index < 0 || index > 31) ctx.Fail(field, "unknown layer '" + name.get<std::string>() + "'");
    mask |= 1u << index;
  }
  return mask;
}

void Light::Load(const nlohmann::json& j, LoadContext& ctx) {
  static const std::pair<const char*, LightType> kTypes[] = {{"Directional", LightType::Directional},
                                                             {"Point", LightType::Point}};
  static const std::pair<const char*, LightShadows> kShadows[] = {
      {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
  static const std::pair<const char*, LightShadowResolution> kResolutions[] = {
      {"FromQualitySettings", LightShadowResolution::FromQualitySettings},
      {"Low", LightShadowResolution::Low},
      {"Medium", LightShadowResolution::Medium},
      {"High", LightShadowResolution::High},
      {"VeryHigh", LightShadowResolution::VeryHigh}};
  // "type" names the component itself.
  type = ctx.OptionalChoice(j, "lightType", type, kTypes);
  color = ctx.OptionalColor(j, "color", color);
  intensity = ctx.Optional<float>(j, "intensity", intensity);
  shadows = ctx.OptionalChoice(j, "shadows", shadows, kShadows);
  shadowStrength = ctx.Optional<float>(j, "shadowStrength", shadowStrength);
  shadowResolution = ctx.OptionalChoice(j, "shadowResolution", shadowResolution, kResolutions);
  cullingMask = ReadLayerMask(j, "cullingMask", ctx, cullingMask);
  // Checked after the read, so the bounds also cover a value kept from before.
  if (shadowStrength < 0.f || shadowStrength > 1.f) ctx.Fail("shadowStrength", "must lie between 0 and 1");
}

void LensFlare::Load(const nlohmann::json& j, LoadContext& ctx) {
  // The keys and members are paired in LensFlare::Fields, so a new field is added there.
  platform::LoadFields(*this, j, ctx);
}

// Enlist and Delist must name the same list type, because Remove has to find the pointer that Add
// was given.
void Light::Enlist(SceneHost& host) {
  host.List<Light>().Add(this);
}
void Light::Delist(SceneHost& host) {
  host.List<Light>().Remove(this);
}
void LensFlare::Enlist(SceneHost& host) {
  host.List<LensFlare>().Add(this);
}
void LensFlare::Delist(SceneHost& host) {
  host.List<LensFlare>().Remove(this);
}

}  // namespace platform
