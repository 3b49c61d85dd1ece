#pragma once
// A family of the catalogue (external blinds, awnings, pergolas): a name and its product models.
#include <string>
#include <vector>

#include "platform/content/asset.h"

namespace platform {
class Node;
}

namespace parvel {

class Product;

class ProductFamily : public platform::Asset {
 public:
  struct ProductDescription {
    std::string icon;                        // image path below the content folder
    std::string title;                       // term key of the model's name
    std::string type;                        // term key of the product type's name
    const platform::Node* prefab = nullptr;  // the model template; its root carries the Product
  };

  std::string _familyName;
  std::string _title;  // term key of the family's shown name
  std::vector<ProductDescription> _products;

  const std::string& familyName() const { return _familyName; }
  const std::string& title() const { return _title; }
  int productsCount() const { return static_cast<int>(_products.size()); }
  // Indices lie in 0 .. productsCount - 1; others are out-of-range errors.
  const Product* GetProduct(int idx) const;
  const platform::Node& GetPrefab(int idx) const;
  const std::string& GetIcon(int idx) const;
  const std::string& GetTitle(int idx) const;
  const std::string& GetType(int idx) const;

  // {"_familyName": "...", "_title": term, "_products": [{"icon", "title", "type", "prefab": template id}]}
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

 private:
  const ProductDescription& at(int idx) const;
};

}  // namespace parvel
