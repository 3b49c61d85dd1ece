#pragma once
// A change of model keeps the customer's colours where it can: the scheme in use in each colour
// set is taken to the new model when the new model's same set offers that very scheme, at
// whatever position of its list; other sets keep the new model's first scheme.
#include <vector>

namespace parvel {

class ColorScheme;
class ProductController;

// The scheme in use in each set of the current product, in set order (empty without a product).
std::vector<const ColorScheme*> SelectedColorSchemes(const ProductController& productController);
// Selects each remembered scheme in the same set of the current product where that set has it.
void CarryOverColorSchemes(ProductController& productController,
                           const std::vector<const ColorScheme*>& schemes);

}  // namespace parvel
