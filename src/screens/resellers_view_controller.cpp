/*
 * Drives a searchable list of resellers and hands the chosen index to the shared container model.
 * The table pulls its rows through the delegate methods. The screen appearing and a change of the
 * list both reload the table, while typing in the search field applies or lifts a filter on it. A
 * tap on a row and the back operation both end in OnBack, which takes effect once per screen
 * object.
 */
#include "screens/resellers_view_controller.h"

#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "resellers/reseller_list.h"
#include "resellers/resellers_container_model.h"
#include "screens/reseller_view.h"
#include "screens/screen_services.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

void ResellersViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  const platform::Node* row = ctx.TemplateRef(j, "_resellerViewPrefab");
  _resellerViewPrefab = row ? row->GetComponent<ResellerView>() : nullptr;
  if (!_resellerViewPrefab) ctx.Fail("_resellerViewPrefab", "the row template has no ResellerView");
  ctx.ComponentRef(j, "_resellerTableView", _resellerTableView);
  ctx.ComponentRef(j, "_searchTextInputField", _searchTextInputField);
  ctx.ComponentRef(j, "_noMatchText", _noMatchText, false);
}

void ResellersViewController::Remap(platform::Remapper& r) {
  r(_resellerTableView);
  r(_searchTextInputField);
  r(_noMatchText);
}

void ResellersViewController::Inject(platform::Container& c) {
  _resellersContainerModel = c.TryResolve<ResellersContainerModel>();
  localization_ = c.TryResolve<platform::Localization>();
}

void ResellersViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnBack", [this] { OnBack(); });
}

void ResellersViewController::OnDidLoad() {
  UIViewController::OnDidLoad();
  _resellerTableView->setTableViewDelegate(this);
  subscriptions_ +=
      _searchTextInputField->onValueChanged.Subscribe([this](const std::string&) { OnSearchTextChanged(); });
}

void ResellersViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  _resellerTableView->ReloadData();
  // The screen may appear more than once; the empty test keeps it to one subscription, so a list
  // change causes one reload.
  if (model_.empty() && _resellersContainerModel)
    model_ += _resellersContainerModel->didChangeResellersList.Subscribe(
        this, &ResellersViewController::HandleResellersListChanged);
}

void ResellersViewController::OnDestroy() {
  Unsubscribe();
}

void ResellersViewController::Unsubscribe() {
  model_.Clear();
}

const UITableCell* ResellersViewController::GetCellPrefab() {
  return _resellerViewPrefab;
}

int ResellersViewController::GetNumberOfCells() {
  auto* list = Require(_resellersContainerModel, "ResellersViewController", "reseller list").resellers();
  return list ? static_cast<int>(list->size()) : 0;
}

void ResellersViewController::ConfigureCell(UITableCell* cell) {
  auto* list = _resellersContainerModel->resellers();
  auto* row = dynamic_cast<ResellerView*>(cell);
  if (!list || !row) return;
  // Without the localization service or this term, the distance is written with a point.
  const bool localized = localization_ && localization_->Has("DECIMAL_SEPARATOR");
  row->Show(list->at(static_cast<size_t>(cell->idx())),
            localized ? localization_->Translate("DECIMAL_SEPARATOR") : std::string("."));
}

bool ResellersViewController::CanLeave() const {
  // A pop the navigation throttle would drop must not leave the screen without its rows.
  return !leaving_ && !(flowController() && flowController()->throttled());
}

void ResellersViewController::HandleCellSelected(UITableCell* cell) {
  // Tested here as well as in OnBack, so that a tap which can't leave the screen doesn't change
  // the chosen reseller either.
  if (!CanLeave()) return;
  // Stored before OnBack, so that whoever handles willFinish already finds the new choice.
  Require(_resellersContainerModel, "ResellersViewController", "reseller list")
      .setSelectedResellerIdx(cell->idx());
  OnBack();
}

void ResellersViewController::HandleResellersListChanged() {
  // The rows follow the new order; a search in force shows all rows again until it changes.
  _resellerTableView->ReloadData();
  if (_noMatchText) _noMatchText->node()->SetActive(false);
}

void ResellersViewController::OnSearchTextChanged() {
  auto* list = _resellersContainerModel ? _resellersContainerModel->resellers() : nullptr;
  if (!list) return;
  const std::vector<int> shown =
      _resellersContainerModel->searchIndex().Search(_searchTextInputField->text());
  // As many hits as resellers means that all match, so the filter is lifted: of 40 resellers, 40
  // hits show the plain list, while 3 hits, or none, go to ApplySearch.
  if (shown.size() == list->size()) {
    _resellerTableView->DisableSearch();
  } else {
    _resellerTableView->ApplySearch(shown);
  }
  // A search that finds nobody says so rather than leave a blank list.
  if (_noMatchText) {
    // An empty list also gives no hits, but then there was nobody to find, so the message stays
    // hidden.
    const bool none = shown.empty() && !list->empty();
    if (none && localization_)
      _noMatchText->SetText(
          localization_->Format("RESELLERS_NO_MATCH", {{"search", _searchTextInputField->text()}}));
    _noMatchText->node()->SetActive(none);
  }
}

void ResellersViewController::OnBack() {
  // A second tap while the screen leaves (a row and the back button) changes nothing more.
  if (!CanLeave()) return;
  // Set before willFinish is raised, so that a handler calling OnBack again is turned away by
  // CanLeave. It is not set back, so this object leaves only once.
  leaving_ = true;
  willFinish.Raise(this);
  ShowOverlayViewController(UIViewControllerAnimation::showFromTop());
  PopViewController(UIViewControllerAnimation::hideRight(), UIViewControllerAnimation::showFromLeft());
  // The rows go only after the pop has been asked for. Dropping the model subscription as well
  // keeps a late list change from reloading them while the screen leaves.
  _resellerTableView->RemoveAllCells();
  Unsubscribe();
}

}  // namespace parvel
