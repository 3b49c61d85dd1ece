/*
 * Reads the chosen scheme of each colour set as a pointer, then selects those same pointers again
 * on another model, so the reading has to come before the model changes.
 */
#include "screens/color_carry_over.h"

#include <algorithm>

#include "product/product_controller.h"

namespace parvel {

std::vector<const ColorScheme*> SelectedColorSchemes(const ProductController& pc) {
  std::vector<const ColorScheme*> out;
  if (!pc.product()) return out;
  for (int s = 0; s < pc.colorSchemesSetsCount(); ++s)
    out.push_back(pc.GetColorSchemes(s).at(static_cast<size_t>(pc.GetSelectedColorSchemeIdxOfSet(s))));
  return out;
}

void CarryOverColorSchemes(ProductController& pc, const std::vector<const ColorScheme*>& schemes) {
  if (!pc.product()) return;
  // The shorter side decides: 3 remembered schemes against 2 present sets touch only sets 0 and 1.
  const int sets = std::min(pc.colorSchemesSetsCount(), static_cast<int>(schemes.size()));
  for (int s = 0; s < sets; ++s) {
    const auto& offered = pc.GetColorSchemes(s);
    const auto it = std::find(offered.begin(), offered.end(), schemes[static_cast<size_t>(s)]);
    if (it != offered.end()) pc.SelectColorSchemeOfSet(static_cast<int>(it - offered.begin()), s);
  }
}

}  // namespace parvel
