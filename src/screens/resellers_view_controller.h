#pragma once
// The reseller chooser: the list of resellers, nearest first once the position is known, with a
// search over company, town and street that ignores case and accents. A tap on a row selects
// that reseller (by its index in the whole list) and leaves; so does the back button.
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "ui/ui_table_view.h"
#include "ui/ui_table_view_delegate.h"
#include "ui/ui_view_controller.h"

namespace platform {
class InputField;
class Localization;
class Text;
}  // namespace platform

namespace parvel {

class ResellersContainerModel;
class ResellerView;

class ResellersViewController : public platform::ComponentOf<ResellersViewController, UIViewController>,
                                public IUITableViewDelegate {
 public:
  static constexpr float kCellHeight = 170.f;

  ResellersViewController() = default;
  ResellersViewController(const ResellersViewController& o)
      : ComponentOf(o),
        _resellerViewPrefab(o._resellerViewPrefab),
        _resellerTableView(o._resellerTableView),
        _searchTextInputField(o._searchTextInputField),
        _noMatchText(o._noMatchText) {}

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnDidLoad() override;
  void OnDidAppear() override;
  void OnDestroy() override;

  // Table view delegate.
  const UITableCell* GetCellPrefab() override;
  int GetNumberOfCells() override;
  float GetCellHeight() override { return kCellHeight; }
  void ConfigureCell(UITableCell* cell) override;
  void HandleCellSelected(UITableCell* cell) override;

  void HandleResellersListChanged();
  void OnSearchTextChanged();
  void OnBack();

  UITableView* tableView() const { return _resellerTableView; }
  platform::InputField* searchTextInputField() const { return _searchTextInputField; }

  // Raised with this screen when it is left, before it goes.
  platform::Event<ResellersViewController, ResellersViewController*> willFinish;

  const ResellerView* _resellerViewPrefab = nullptr;
  UITableView* _resellerTableView = nullptr;
  platform::InputField* _searchTextInputField = nullptr;
  platform::Text* _noMatchText = nullptr;  // optional: says that a search found no reseller

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  void Unsubscribe();
  bool CanLeave() const;

  ResellersContainerModel* _resellersContainerModel = nullptr;
  platform::Localization* localization_ = nullptr;
  platform::Subscriptions subscriptions_;
  platform::Subscriptions model_;  // while shown
  bool leaving_ = false;
};

}  // namespace parvel
