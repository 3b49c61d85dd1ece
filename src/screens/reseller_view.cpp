/*
 * Turns a reseller's data into the three texts of a list row; Load fills the references to them,
 * so it has to run before Show.
 */
#include "screens/reseller_view.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "resellers/reseller_list.h"
#include "resellers/reseller_model.h"

namespace parvel {

void ResellerView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UITableCell::Load(j, ctx);
  platform::LoadFields(*this, j, ctx);
}

void ResellerView::Show(const ResellerModel& reseller, std::string_view decimalSeparator) {
  _nameText->SetText(reseller.company);
  // The space is added even if the street or the town is empty.
  _addressText->SetText(reseller.street + " " + reseller.town);
  _distanceText->SetText(DistanceText(reseller.distance, decimalSeparator));
}

}  // namespace parvel
