#include "screens/reseller_view.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "resellers/reseller_list.h"
#include "resellers/reseller_model.h"

namespace parvel {

void ResellerView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UITableCell::Load(j, ctx);
  ctx.ComponentRef(j, "_nameText", _nameText);
  ctx.ComponentRef(j, "_addressText", _addressText);
  ctx.ComponentRef(j, "_distanceText", _distanceText);
  ctx.ComponentRef(j, "_pinImage", _pinImage);
  ctx.ComponentRef(j, "_separatorImage", _separatorImage);
}

void ResellerView::Remap(platform::Remapper& r) {
  UITableCell::Remap(r);
  r(_nameText);
  r(_addressText);
  r(_distanceText);
  r(_pinImage);
  r(_separatorImage);
}

void ResellerView::Show(const ResellerModel& reseller, std::string_view decimalSeparator) {
  _nameText->SetText(reseller.company);
  _addressText->SetText(reseller.street + " " + reseller.town);
  _distanceText->SetText(DistanceText(reseller.distance, decimalSeparator));
}

}  // namespace parvel
