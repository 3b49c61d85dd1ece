/*
 * Parses a reseller's coordinates from their text, afresh on each call.
 */
#include "resellers/reseller_model.h"

#include "platform/text/numbers.h"

namespace parvel {

float ResellerModel::latitudeAsFloat() const {
  return platform::ParseInvariantFloat(latitude).value_or(-1.f);
}

float ResellerModel::longitudeAsFloat() const {
  return platform::ParseInvariantFloat(longitude).value_or(-1.f);
}

// Ask this before using the floats: -1 is also a real coordinate.
bool ResellerModel::isLocationValid() const {
  return platform::ParseInvariantFloat(latitude).has_value() &&
         platform::ParseInvariantFloat(longitude).has_value();
}

}  // namespace parvel
