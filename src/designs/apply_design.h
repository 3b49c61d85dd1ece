#pragma once
// A kept design put back on the product just placed: its size (typed or measured), the colour
// of every set and the movements, and the sun study's date and hour. The family and model are
// chosen before the product is placed.
#include <string>
#include <vector>

#include "designs/design.h"

namespace parvel {

class ProductController;
class SceneTime;

// The product index of the design's model in the selected family, or -1.
int DesignProductIndex(const ProductController& products, const Design& design);

// Returns what the design names that the product no longer has (a colour scheme, a movement),
// one line each; the rest is applied all the same.
std::vector<std::string> ApplyDesign(ProductController& products, const Design& design, SceneTime* sceneTime,
                                     bool keepPosition);

}  // namespace parvel
