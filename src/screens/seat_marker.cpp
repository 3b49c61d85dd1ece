/*
 * Reads the marker's data through the selectable loader, adding no fields.
 */
#include "screens/seat_marker.h"

namespace parvel {

void SeatMarker::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  LoadSelectable(j, ctx);
}

}  // namespace parvel
