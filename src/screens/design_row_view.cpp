#include "screens/design_row_view.h"

#include "platform/content/load_context.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace parvel {

void DesignRowView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UITableCell::Load(j, ctx);
  ctx.ComponentRef(j, "_thumbnail", _thumbnail);
  ctx.ComponentRef(j, "_nameText", _nameText);
  ctx.ComponentRef(j, "_detailText", _detailText);
  ctx.ComponentRef(j, "_renameButton", _renameButton);
  ctx.ComponentRef(j, "_deleteButton", _deleteButton);
}

void DesignRowView::Remap(platform::Remapper& r) {
  UITableCell::Remap(r);
  r(_thumbnail);
  r(_nameText);
  r(_detailText);
  r(_renameButton);
  r(_deleteButton);
}

void DesignRowView::ManualStart() {
  UITableCell::ManualStart();
  _renameButton->onClick.Add(this, [this] { didAskRename.Raise(this); });
  _deleteButton->onClick.Add(this, [this] { didAskDelete.Raise(this); });
}

}  // namespace parvel
