/*
 * Puts a stored design back on the placed product through the product controller: colours,
 * movements, sizes, then position and sun time. Names are looked up afresh in what the controller
 * offers now, and one without a match becomes a line of the returned list while the rest goes on.
 * DesignProductIndex serves the choice of model that comes before, by the model's key.
 */
#include "designs/apply_design.h"

#include <algorithm>

#include "product/animation_identifier.h"
#include "product/color_scheme.h"
#include "product/product_controller.h"
#include "sun/scene_time.h"

namespace parvel {

int DesignProductIndex(const ProductController& products, const Design& design) {
  for (int i = 0; i < products.productsCount(); ++i)
    if (products.GetProductType(i) == design.model) return i;
  return -1;
}

std::vector<std::string> ApplyDesign(ProductController& pc, const Design& d, SceneTime* sceneTime,
                                     bool keepPosition) {
  std::vector<std::string> missing;
  if (!pc.product()) return {"no product is placed"};
  for (const DesignColor& c : d.colors) {
    int set = -1;
    // The search runs on after a match, so of two sets with the same name the last is taken.
    for (int s = 0; s < pc.colorSchemesSetsCount(); ++s)
      if (pc.GetColorSchemesSetName(s) == c.set) set = s;
    if (set < 0) {
      missing.push_back("colour set " + c.set);
      continue;
    }
    const auto& schemes = pc.GetColorSchemes(set);
    int found = -1;
    for (size_t k = 0; k < schemes.size(); ++k)
      if (schemes[k] && schemes[k]->schemeName() == c.scheme) found = static_cast<int>(k);
    if (found < 0)
      missing.push_back("colour " + c.scheme + " of " + c.set);
    else
      pc.SelectColorSchemeOfSet(found, set);
  }
  for (const DesignMovement& m : d.movements) {
    const AnimationIdentifier* id = nullptr;
    for (const AnimationIdentifier* a : pc.animationIdentifiers())
      if (a && a->id() == m.animation) id = a;
    // The document reader only bounds a value to a million either way, so a stored 1.5 becomes 1
    // here.
    if (id)
      pc.Animate(id, std::clamp(m.value, 0.f, 1.f));
    else
      missing.push_back("movement " + m.animation);
  }
  // Sizes after the colours: a size change re-applies the schemes, so the order changes nothing,
  // but the typed marks must be the last word.
  for (int axis = 0; axis < 3; ++axis) {
    // Negated so that NaN is skipped along with zero and below; such an axis keeps its present
    // size.
    if (!(d.size[axis] > 0.f)) continue;
    if (d.sizeTyped[axis])
      pc.SetTypedSize(axis, d.size[axis]);
    else
      pc.SetSize(axis, d.size[axis]);
  }
  if (keepPosition) pc.SetPosition(d.position);
  if (sceneTime && !d.sunDateTime.empty()) {
    // "2025-07-15 10:30" has 16 characters and gets ":00" for its seconds; other lengths are
    // parsed as they are.
    if (auto t = DateTime::Parse(d.sunDateTime.size() == 16 ? d.sunDateTime + ":00" : d.sunDateTime))
      sceneTime->sceneTime = *t;
    else
      missing.push_back("sun time " + d.sunDateTime);
  }
  return missing;
}

}  // namespace parvel
