#pragma once
// One row of "My designs": the thumbnail, the name, what it is and when it was made, and its
// rename and delete buttons. A tap on the rest of the row opens the design.
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/ui_table_cell.h"

namespace parvel {

class DesignRowView : public platform::ComponentOf<DesignRowView, UITableCell> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_thumbnail", _thumbnail);
    v.ComponentRef("_nameText", _nameText);
    v.ComponentRef("_detailText", _detailText);
    v.ComponentRef("_renameButton", _renameButton);
    v.ComponentRef("_deleteButton", _deleteButton);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void ManualStart() override;

  platform::Event<DesignRowView, DesignRowView*> didAskRename;
  platform::Event<DesignRowView, DesignRowView*> didAskDelete;

  platform::RawImage* _thumbnail = nullptr;
  platform::Text* _nameText = nullptr;
  platform::Text* _detailText = nullptr;
  platform::Button* _renameButton = nullptr;
  platform::Button* _deleteButton = nullptr;

 private:
  platform::Subscriptions buttons_;
};

}  // namespace parvel
