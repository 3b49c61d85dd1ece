#pragma once
// One row of the reseller chooser: company, address, distance, and the row's pin and separator.
#include <string_view>

#include "platform/ui/graphic.h"
#include "ui/ui_table_cell.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace parvel {

class ResellerModel;

class ResellerView : public platform::ComponentOf<ResellerView, UITableCell> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_nameText", _nameText);
    v.ComponentRef("_addressText", _addressText);
    v.ComponentRef("_distanceText", _distanceText);
    v.ComponentRef("_pinImage", _pinImage);
    v.ComponentRef("_separatorImage", _separatorImage);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  // Fills the row: the company, "street town" and the distance ("12.3 km", "? km" when not known)
  // with the language's decimal separator.
  void Show(const ResellerModel& reseller, std::string_view decimalSeparator = ".");

  platform::Text* nameText() const { return _nameText; }
  platform::Text* addressText() const { return _addressText; }
  platform::Text* distanceText() const { return _distanceText; }
  platform::Image* pinImage() const { return _pinImage; }
  platform::Image* separatorImage() const { return _separatorImage; }

  platform::Text* _nameText = nullptr;
  platform::Text* _addressText = nullptr;
  platform::Text* _distanceText = nullptr;
  platform::Image* _pinImage = nullptr;
  platform::Image* _separatorImage = nullptr;
};

}  // namespace parvel
