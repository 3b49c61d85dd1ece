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
  _renameButton->onClick.Add(this, [this] { didAskRename.Raise(this); });
  _deleteButton->onClick.Add(this, [this] { didAskDelete.Raise(this); });
}

}  // namespace parvel
