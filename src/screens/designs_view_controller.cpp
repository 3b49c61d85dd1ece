/*
 * Lists the stored designs in a table and lets the customer open, rename or delete one. Each
 * appearance and each attempted change reads the store again into entries_, and a cell's index
 * points into that list. The rename and delete panels work in two steps: asking puts the entry's
 * id in chosen_ and shows the panel, and the answer acts on that id. Opening is only announced
 * through didOpenDesign, with the listener doing the rest.
 */
#include "screens/designs_view_controller.h"

#include <cmath>

#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/render/png.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "screens/design_row_view.h"
#include "screens/screen_services.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;

// The row template must carry a DesignRowView, because ConfigureCell fills cells through that type
// and leaves other cells alone.
void DesignsViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  const platform::Node* row = ctx.TemplateRef(j, "_designRowPrefab");
  _designRowPrefab = row ? row->GetComponent<DesignRowView>() : nullptr;
  if (!_designRowPrefab) ctx.Fail("_designRowPrefab", "the row template has no DesignRowView");
  ctx.ComponentRef(j, "_designsTableView", _designsTableView);
  ctx.ComponentRef(j, "_emptyText", _emptyText);
  ctx.NodeRef(j, "_message", _message);
  ctx.ComponentRef(j, "_messageText", _messageText);
  ctx.NodeRef(j, "_renamePanel", _renamePanel);
  ctx.ComponentRef(j, "_renameField", _renameField);
  ctx.NodeRef(j, "_deletePanel", _deletePanel);
  ctx.ComponentRef(j, "_deleteText", _deleteText);
}

// Covers the node and component references read in Load. The row template is left out, so a new
// reference into the screen has to be added in both places, and in the copy constructor.
void DesignsViewController::Remap(platform::Remapper& r) {
  r(_designsTableView);
  r(_emptyText);
  r(_message);
  r(_messageText);
  r(_renamePanel);
  r(_renameField);
  r(_deletePanel);
  r(_deleteText);
}

void DesignsViewController::Inject(platform::Container& c) {
  _dataFolder = c.TryResolve<platform::DataFolder>();
  _localization = c.TryResolve<platform::Localization>();
}

void DesignsViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnBack", [this] { OnBack(); })
      .On("OnRenameSave", [this] { OnRenameSave(); })
      .On("OnRenameCancel", [this] { OnRenameCancel(); })
      .On("OnDeleteConfirm", [this] { OnDeleteConfirm(); })
      .On("OnDeleteCancel", [this] { OnDeleteCancel(); });
}

// The delegate has to be set before Reload asks the table for its cells. The panels and the
// message start hidden, whatever their authored state.
void DesignsViewController::OnDidLoad() {
  UIViewController::OnDidLoad();
  _designsTableView->setTableViewDelegate(this);
  _renamePanel->SetActive(false);
  _deletePanel->SetActive(false);
  _message->SetActive(false);
}

void DesignsViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  Reload();
}

// The entries are replaced before the table reloads, since the table asks this object for its
// count and contents. Without a data folder the list is empty and the empty text shows.
void DesignsViewController::Reload() {
  entries_ = _dataFolder ? DesignStore(_dataFolder->path()).List() : std::vector<DesignStore::Entry>{};
  _designsTableView->ReloadData();
  _emptyText->node()->SetActive(entries_.empty());
}

const UITableCell* DesignsViewController::GetCellPrefab() {
  return _designRowPrefab;
}

int DesignsViewController::GetNumberOfCells() {
  return static_cast<int>(entries_.size());
}

std::string DesignsViewController::Shown(const Design& d) const {
  // A design is first named after its model's title (a term); a name the customer typed is text.
  if (_localization && !d.name.empty() && _localization->Has(d.name)) return _localization->Translate(d.name);
  return d.name;
}

// The fields are cut at fixed offsets: year at 0, month at 5, day at 8, time at 11. Sixteen
// characters reach the end of the minutes, so seconds are dropped; a shorter text is shown as it
// is.
std::string DesignsViewController::Made(const std::string& made) const {
  // "YYYY-MM-DD HH:MM:SS" in the language's order.
  if (made.size() < 16 || !_localization) return made;
  return _localization->Format("DESIGNS_MADE", {{"year", made.substr(0, 4)},
                                                {"month", made.substr(5, 2)},
                                                {"day", made.substr(8, 2)},
                                                {"time", made.substr(11, 5)}});
}

std::string DesignsViewController::Detail(const Design& d) const {
  if (!_localization) return d.model;
  // The model on one line; its width and when it was made on the next.
  std::string text = _localization->Translate(d.model);
  if (d.isPhotoDesign()) text += " " + _localization->Translate("DESIGNS_ON_PHOTO");
  // Metres to whole centimetres, rounded to the nearest: 1.234 becomes 123.
  const std::string width = std::to_string(static_cast<long>(std::lround(d.size.x * 100.f)));
  return text + "\n" +
         _localization->Format("DESIGNS_ROW_DETAIL", {{"width", width}, {"made", Made(d.made)}});
}

void DesignsViewController::ConfigureCell(UITableCell* cell) {
  auto* row = dynamic_cast<DesignRowView*>(cell);
  if (!row || cell->idx() < 0 || cell->idx() >= static_cast<int>(entries_.size())) return;
  const DesignStore::Entry& e = entries_[static_cast<size_t>(cell->idx())];
  rows_ += row->didAskRename.Subscribe(this, &DesignsViewController::AskRename);
  rows_ += row->didAskDelete.Subscribe(this, &DesignsViewController::AskDelete);
  // Hidden until a picture has been read, so an entry without one, or one whose file fails to
  // load, shows no thumbnail.
  row->_thumbnail->node()->SetActive(false);
  // An unreadable entry has no design to show, so its id stands in for the name. It loses the
  // rename button but can still be deleted.
  if (!e.error.empty()) {
    row->_nameText->SetText(e.id);
    row->_detailText->SetText(_localization ? _localization->Translate("DESIGNS_UNREADABLE") : e.error);
    row->_renameButton->node()->SetActive(false);
    return;
  }
  row->_nameText->SetText(Shown(e.design));
  row->_detailText->SetText(Detail(e.design));
  if (e.design.screenshot.empty() || !_dataFolder) return;
  try {
    const platform::RgbImage picture =
        platform::ReadPng(DesignStore(_dataFolder->path()).folder() / e.design.screenshot);
    row->_thumbnail->texture = platform::RawImage::FromPicture(picture, e.design.screenshot);
    row->_thumbnail->node()->SetActive(true);
  } catch (const std::exception& err) {
    // The row stands without its picture.
    platform::LogLine("Design thumbnail not shown: " + e.id + ": " + err.what());
  }
}

// Taps on rows do nothing while a panel is open, which keeps the list from changing screens under
// an unanswered question.
void DesignsViewController::HandleCellSelected(UITableCell* cell) {
  if (_renamePanel->activeSelf() || _deletePanel->activeSelf()) return;
  if (flowController() && flowController()->throttled()) return;
  // A negative index turns into a huge unsigned number here, so the one comparison below rejects
  // it as well.
  const size_t i = static_cast<size_t>(cell->idx());
  if (i >= entries_.size()) return;
  const DesignStore::Entry& e = entries_[i];
  if (!e.error.empty()) {
    platform::LogLine("Design not opened: " + e.id + ": " + e.error);
    ShowMessage(Require(_localization, "my designs", "localization").Translate("DESIGNS_UNREADABLE"));
    return;
  }
  // A copy, because the listener may take this screen away while the event is still being handled,
  // and entries_ with it.
  const Design design = e.design;  // the rows go with the screen
  didOpenDesign.Raise(design);
}

void DesignsViewController::ShowMessage(const std::string& text) {
  _messageText->SetText(text);
  _message->SetActive(!text.empty());
}

// Refused while the delete panel is open: both panels share chosen_, and a second choice would
// redirect the first panel's action.
void DesignsViewController::AskRename(DesignRowView* row) {
  const size_t i = static_cast<size_t>(row->idx());
  if (i >= entries_.size() || _deletePanel->activeSelf()) return;
  chosen_ = entries_[i].id;
  // Filled with the name as the row shows it, so a name that is a term appears translated. Saving
  // it unchanged stores that translated text.
  _renameField->SetTextWithoutNotify(Shown(entries_[i].design));
  _renamePanel->SetActive(true);
}

void DesignsViewController::OnRenameSave() {
  std::string name = _renameField->text();
  const auto first = name.find_first_not_of(" \t");
  // Spaces and tabs are cut from both ends only: "  My wall " becomes "My wall". A text of nothing
  // else becomes empty.
  name = first == std::string::npos ? std::string()
                                    : name.substr(first, name.find_last_not_of(" \t") - first + 1);
  _renamePanel->SetActive(false);
  if (name.empty() || chosen_.empty() || !_dataFolder) return;  // an empty name keeps the old one
  try {
    DesignStore(_dataFolder->path()).Rename(chosen_, name);
  } catch (const DesignError& e) {
    platform::LogLine(std::string("Design not renamed: ") + e.what());
    ShowMessage(Require(_localization, "my designs", "localization").Translate("DESIGNS_UNREADABLE"));
  }
  // Reached after a failed rename too, so the list again shows what the store really holds.
  chosen_.clear();
  Reload();
}

void DesignsViewController::OnRenameCancel() {
  _renamePanel->SetActive(false);
  chosen_.clear();
}

void DesignsViewController::AskDelete(DesignRowView* row) {
  const size_t i = static_cast<size_t>(row->idx());
  if (i >= entries_.size() || _renamePanel->activeSelf()) return;
  chosen_ = entries_[i].id;
  // An unreadable design is asked about by its id, the same text its row shows.
  const std::string name = entries_[i].error.empty() ? Shown(entries_[i].design) : entries_[i].id;
  _deleteText->SetText(Require(_localization, "my designs", "localization")
                           .Format("DESIGNS_DELETE_QUESTION", {{"name", name}}));
  _deletePanel->SetActive(true);
}

// The panel closes first, whatever follows. A failed removal is only logged, and the reload then
// lists the design again if it is still stored.
void DesignsViewController::OnDeleteConfirm() {
  _deletePanel->SetActive(false);
  if (chosen_.empty() || !_dataFolder) return;
  try {
    DesignStore(_dataFolder->path()).Remove(chosen_);
    platform::LogLine("Design deleted: " + chosen_);
  } catch (const DesignError& e) {
    platform::LogLine(std::string("Design not deleted: ") + e.what());
  }
  chosen_.clear();
  Reload();
}

void DesignsViewController::OnDeleteCancel() {
  _deletePanel->SetActive(false);
  chosen_.clear();
}

// Ignored while the navigation is throttled, as a tap on a row is.
void DesignsViewController::OnBack() {
  if (flowController() && flowController()->throttled()) return;
  PopViewController(A::hideRight(), A::showFromLeft());
}

}  // namespace parvel
