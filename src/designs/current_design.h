#pragma once
// The design of the product the customer is fitting now, as the product and wall controllers hold it.
#include <string>

#include "designs/design.h"

namespace parvel {

class ProductController;
class WallController;

// `sunDateTime` and `made` as the sun study and the phone's clock give them ("YYYY-MM-DD HH:MM:SS").
Design CurrentDesign(const ProductController& products, const WallController* wall,
                     const std::string& sunDateTime, const std::string& made);

}  // namespace parvel
