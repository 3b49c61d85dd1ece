#pragma once
// One row of "My designs": the thumbnail, the name, what it is and when it was made, and its
// rename and delete buttons. A tap on the rest of the row opens the design.
#include "platform/runtime/event.h"
#include "ui/ui_table_cell.h"

namespace platform {
class Button;
class RawImage;
class Text;
}  // namespace platform

namespace parvel {

class DesignRowView : public platform::ComponentOf<DesignRowView, UITableCell> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void ManualStart() override;

  platform::Event<DesignRowView*> didAskRename;
  platform::Event<DesignRowView*> didAskDelete;

  platform::RawImage* _thumbnail = nullptr;
  platform::Text* _nameText = nullptr;
  platform::Text* _detailText = nullptr;
  platform::Button* _renameButton = nullptr;
  platform::Button* _deleteButton = nullptr;
};

}  // namespace parvel
