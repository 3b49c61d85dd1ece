/*
 * Loads a row's widget references through its field list and, once the cell starts, turns taps on
 * its two buttons into events that carry the row itself, so a listener can tell which row was
 * meant.
 */
#include "screens/design_row_view.h"

#include "platform/content/field_loader.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace parvel {

void DesignRowView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UITableCell::Load(j, ctx);
  platform::LoadFields(*this, j, ctx);
}

void DesignRowView::ManualStart() {
  UITableCell::ManualStart();
  buttons_ += _renameButton->onClick.Subscribe([this] { didAskRename.Raise(this); });
  buttons_ += _deleteButton->onClick.Subscribe([this] { didAskDelete.Raise(this); });
}

}  // namespace parvel
