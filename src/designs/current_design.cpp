/*
 * Copies what the product and wall controllers hold into a Design, without changing either.
 * Colours and movements are kept by name and not by index, as ApplyDesign looks them up by name.
 * The id, photo and screenshot fields stay at their defaults.
 */
#include "designs/current_design.h"

#include "ar/wall_controller.h"
#include "product/animation_identifier.h"
#include "product/product_controller.h"

namespace parvel {

Design CurrentDesign(const ProductController& pc, const WallController* wall, const std::string& sunDateTime,
                     const std::string& made) {
  Design d;
  d.family = pc.selectedFamilyIdx();
  d.model = pc.selectedProductType();
  d.name = pc.selectedProductTitle();
  d.size = pc.size();
  for (int axis = 0; axis < 3; ++axis) d.sizeTyped[axis] = pc.IsSizeTyped(axis);
  for (int s = 0; s < pc.colorSchemesSetsCount(); ++s)
    d.colors.push_back({pc.GetColorSchemesSetName(s), pc.GetSelectedColorSchemeNameOfSet(s)});
  for (const AnimationIdentifier* a : pc.animationIdentifiers())
    if (a) d.movements.push_back({a->id(), pc.GetAnimationValue(a)});
  d.sunDateTime = sunDateTime;
  d.position = pc.position();
  d.facingDegrees = platform::math::ToEuler(pc.rotation()).y;
  // With no wall both points stay at zero, and ToJson writes them like that.
  if (wall) {
    d.wallFirst = wall->firstPointPosition();
    d.wallSecond = wall->secondPointPosition();
  }
  d.made = made;
  return d;
}

}  // namespace parvel
