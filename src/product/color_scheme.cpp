/*
 * Loads a named scheme and its list of identifier and material pairs, then answers which material
 * a given identifier wears. Lookup compares asset pointers, so two separate identifiers never
 * match, whatever they contain.
 */
#include "product/color_scheme.h"

#include <filesystem>

#include "platform/content/asset_database.h"
#include "platform/render/material_asset.h"
#include "product/color_identifier.h"

namespace parvel {

std::shared_ptr<platform::Material> ColorScheme::FindMaterial(const ColorIdentifier* identifier) const {
  for (const auto& c : _colorCouples)
    if (c._colorIdentifier == identifier) return c._material;
  // Product::ApplyColorScheme takes null to mean that the part keeps what it wears.
  return nullptr;
}

void ColorScheme::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  _schemeName = ctx.Required<std::string>(data, "_schemeName");
  _referenceImage = ctx.Optional<std::string>(data, "_referenceImage", "");
  if (!_referenceImage.empty()) {
    // Two dots in a row are refused anywhere in the path, even inside a file name such as
    // red..oak.png.
    if (_referenceImage.find("..") != std::string::npos)
      ctx.Fail("_referenceImage", "path leaves the content folder");
    if (!std::filesystem::is_regular_file(
            ctx.assets().RequireContentFile(_referenceImage, ctx, "_referenceImage")))
      ctx.Fail("_referenceImage", "no image at '" + _referenceImage + "'");
  }
  _colorCouples.clear();
  if (!data.contains("_colorCouples")) return;
  const auto& list = data["_colorCouples"];
  if (!list.is_array()) ctx.Fail("_colorCouples", "expected a list");
  const std::string where = ctx.where();
  for (size_t i = 0; i < list.size(); ++i) {
    // Errors inside an entry then name its index. The old place is restored after each entry so
    // that the next path does not build on this one.
    ctx.SetWhere(ctx.FieldPath("_colorCouples[" + std::to_string(i) + "]"));
    ColorCouple c;
    c._colorIdentifier = ctx.AssetRef<ColorIdentifier>(list[i], "_colorIdentifier");
    c._material = ctx.AssetRef<platform::MaterialAsset>(list[i], "_material")->material();
    _colorCouples.push_back(std::move(c));
    ctx.SetWhere(where);
  }
}

}  // namespace parvel
