/*
 * Fills a Material from JSON: shader, alpha mode, then named colours, numbers and textures.
 * MaterialAsset::Load names its material and leaves the rest to ReadMaterial, which can fill any
 * Material. Properties absent from the data stay as they were.
 */
#include "platform/render/material_asset.h"

#include "platform/content/asset_database.h"
#include "platform/render/image_file.h"

namespace platform {

void MaterialAsset::Load(const nlohmann::json& data, LoadContext& ctx) {
  material_->name = id();
  ReadMaterial(data, ctx, *material_);
}

void ReadMaterial(const nlohmann::json& data, LoadContext& ctx, Material& material) {
  // Unlike the alpha mode, a missing shader resets to Standard. The assignment also resolves the
  // name to its kind.
  material.shader = ctx.Optional<std::string>(data, "shader", "Standard");
  static const std::pair<const char*, AlphaMode> kModes[] = {
      {"opaque", AlphaMode::Opaque}, {"mask", AlphaMode::Mask}, {"blend", AlphaMode::Blend}};
  material.alphaMode = ctx.OptionalChoice(data, "alphaMode", material.alphaMode, kModes);
  // Read before "colors", so a "_Color" entry there replaces this value.
  if (data.contains("color")) material.SetColor(ctx.Color(data["color"], "color"));
  if (data.contains("colors")) {
    if (!data["colors"].is_object()) ctx.Fail("colors", "expected an object of colours");
    for (const auto& [name, v] : data["colors"].items()) {
      const Vec4 c = ctx.Color(v, "colors." + name);
      material.SetColor(name, c);
    }
  }
  if (data.contains("floats")) {
    if (!data["floats"].is_object()) ctx.Fail("floats", "expected an object of numbers");
    for (const auto& [name, v] : data["floats"].items()) {
      if (!v.is_number()) ctx.Fail("floats." + name, "expected a number");
      material.SetFloat(name, v.get<float>());
    }
  }
  if (data.contains("textures")) {
    if (!data["textures"].is_object()) ctx.Fail("textures", "expected an object of texture paths");
    for (const auto& [name, v] : data["textures"].items()) {
      if (v.is_null()) {
        // Null stores an empty slot: GetTexture returns nullptr as for a missing one, but
        // HasProperty is true.
        material.SetTexture(name, nullptr);
        continue;
      }
      if (!v.is_string()) ctx.Fail("textures." + name, "expected a path or null");
      const std::string path = v.get<std::string>();
      // Refuses two dots anywhere, so a file named "a..b.png" is rejected too.
      if (path.find("..") != std::string::npos)
        ctx.Fail("textures." + name, "path leaves the content folder");
      // Reports a failed load under the texture's own field, keeping the original message.
      try {
        material.SetTexture(name,
                            LoadImageFile(ctx.assets().RequireContentFile(path, ctx, "textures." + name)));
      } catch (const ContentError& e) {
        ctx.Fail("textures." + name, e.what());
      }
    }
  }
  material.mainTextureScale = ctx.OptionalVec2(data, "mainTextureScale", material.mainTextureScale);
}

}  // namespace platform
