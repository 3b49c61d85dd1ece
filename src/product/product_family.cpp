/*
 * Reads a family's entries from JSON, checks each one and then serves them by index. Load replaces
 * the former list and pushes an entry only after its icon and template have passed, so the getters
 * test nothing but the index, all through at(). References to icons, titles and types point into
 * the list and do not outlive the next Load.
 */
#include "product/product_family.h"

#include <filesystem>
#include <stdexcept>

#include "platform/content/asset_database.h"
#include "platform/scene/node.h"
#include "product/product.h"

namespace parvel {

void ProductFamily::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  _familyName = ctx.Required<std::string>(data, "_familyName");
  _title = ctx.Optional<std::string>(data, "_title", "");
  _products.clear();
  if (!data.contains("_products") || !data["_products"].is_array())
    ctx.Fail("_products", "expected a list of products");
  const auto& list = data["_products"];
  // Errors name the entry at fault because the location moves to _products[i]; it is put back
  // after each pass so that the next path starts from the family again.
  const std::string where = ctx.where();
  for (size_t i = 0; i < list.size(); ++i) {
    ctx.SetWhere(ctx.FieldPath("_products[" + std::to_string(i) + "]"));
    ProductDescription d;
    d.icon = ctx.Optional<std::string>(list[i], "icon", "");
    // An empty icon skips the test; ".." anywhere in the path fails before the file is looked up.
    if (!d.icon.empty() &&
        (d.icon.find("..") != std::string::npos ||
         !std::filesystem::is_regular_file(ctx.assets().RequireContentFile(d.icon, ctx, "icon"))))
      ctx.Fail("icon", "no image at '" + d.icon + "'");
    d.title = ctx.Required<std::string>(list[i], "title");
    d.type = ctx.Required<std::string>(list[i], "type");
    d.prefab = ctx.TemplateRef(list[i], "prefab");
    if (!d.prefab->GetComponent<Product>()) ctx.Fail("prefab", "the template's root has no Product");
    _products.push_back(std::move(d));
    ctx.SetWhere(where);
  }
}

const ProductFamily::ProductDescription& ProductFamily::at(int idx) const {
  // The sign is tested before the cast: -1 as size_t would be a huge index.
  if (idx < 0 || idx >= productsCount())
    throw std::out_of_range("family " + _familyName + ": no product " + std::to_string(idx));
  return _products[static_cast<size_t>(idx)];
}

const Product* ProductFamily::GetProduct(int idx) const {
  return at(idx).prefab->GetComponent<Product>();
}
const platform::Node& ProductFamily::GetPrefab(int idx) const {
  return *at(idx).prefab;
}
const std::string& ProductFamily::GetIcon(int idx) const {
  return at(idx).icon;
}
const std::string& ProductFamily::GetTitle(int idx) const {
  return at(idx).title;
}
const std::string& ProductFamily::GetType(int idx) const {
  return at(idx).type;
}

}  // namespace parvel
