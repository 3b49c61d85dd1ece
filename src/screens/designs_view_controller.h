#pragma once
// "My designs": the designs kept in the data folder, newest first, each with its thumbnail. A tap
// on a row opens it (the menu takes it from there), its buttons rename it (a text field) or
// delete it (after a confirmation). A design that cannot be read is listed and says so.
#include <vector>

#include "designs/design_store.h"
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "ui/ui_table_view.h"
#include "ui/ui_table_view_delegate.h"
#include "ui/ui_view_controller.h"

namespace platform {
class DataFolder;
class InputField;
class Localization;
class Text;
}  // namespace platform

namespace parvel {

class DesignRowView;

class DesignsViewController : public platform::ComponentOf<DesignsViewController, UIViewController>,
                              public IUITableViewDelegate {
 public:
  static constexpr float kCellHeight = 230.f;

  DesignsViewController() = default;
  DesignsViewController(const DesignsViewController& o)
      : ComponentOf(o),
        _designRowPrefab(o._designRowPrefab),
        _designsTableView(o._designsTableView),
        _emptyText(o._emptyText),
        _message(o._message),
        _messageText(o._messageText),
        _renamePanel(o._renamePanel),
        _renameField(o._renameField),
        _deletePanel(o._deletePanel),
        _deleteText(o._deleteText) {}

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnDidLoad() override;
  void OnDidAppear() override;

  // Table view delegate.
  const UITableCell* GetCellPrefab() override;
  int GetNumberOfCells() override;
  float GetCellHeight() override { return kCellHeight; }
  void ConfigureCell(UITableCell* cell) override;
  void HandleCellSelected(UITableCell* cell) override;

  void Reload();
  void OnBack();
  void OnRenameSave();
  void OnRenameCancel();
  void OnDeleteConfirm();
  void OnDeleteCancel();

  const std::vector<DesignStore::Entry>& entries() const { return entries_; }
  // A line over the list (why a design did not open); empty hides it.
  void ShowMessage(const std::string& text);

  // A readable design chosen to open; the menu opens it and takes this screen away.
  platform::Event<DesignsViewController, const Design&> didOpenDesign;

  const DesignRowView* _designRowPrefab = nullptr;
  UITableView* _designsTableView = nullptr;
  platform::Text* _emptyText = nullptr;
  platform::Node* _message = nullptr;  // the strip that carries the message
  platform::Text* _messageText = nullptr;
  platform::Node* _renamePanel = nullptr;
  platform::InputField* _renameField = nullptr;
  platform::Node* _deletePanel = nullptr;
  platform::Text* _deleteText = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  void AskRename(DesignRowView* row);
  void AskDelete(DesignRowView* row);
  std::string Shown(const Design& d) const;
  std::string Detail(const Design& d) const;
  std::string Made(const std::string& made) const;

  platform::DataFolder* _dataFolder = nullptr;
  platform::Localization* _localization = nullptr;
  std::vector<DesignStore::Entry> entries_;
  std::string chosen_;            // the id a panel acts on
  platform::Subscriptions rows_;  // to the rename and delete buttons of the rows
};

}  // namespace parvel
