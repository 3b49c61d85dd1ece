#pragma once
// The reseller list: loaded from the file provider, ordered by distance once the user's
// position is known, and the current selection (which follows its reseller through a re-order).
#include <optional>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "resellers/reseller_list.h"

namespace parvel {

class GeoLocationService;
class ResellerFileProvider;

class ResellersContainerModel : public platform::ComponentOf<ResellersContainerModel> {
 public:
  using ResellersContainer = parvel::ResellersContainer;

  ResellersContainerModel() = default;
  ResellersContainerModel(const ResellersContainerModel& o) : ComponentOf(o) {}

  void Inject(platform::Container& c) override;
  void Start() override;
  void OnDestroy() override;

  using ComponentOf::Load;  // the authored fields
  // Reads the list; a file that cannot be read as a list leaves it unloaded (one log line).
  void Load();
  // The list, loading it first when none is loaded; nullptr when it cannot be read.
  std::vector<ResellerModel>* resellers();
  // Tells the listeners after an edit of the list through resellers().
  void ListChanged() { didChangeResellersList.Raise(); }
  int selectedResellerIdx() const { return _selectedIdx; }
  void setSelectedResellerIdx(int idx) { _selectedIdx = idx; }
  // The selected reseller, or nullptr for no list or an index outside it.
  const ResellerModel* selectedReseller() const;
  bool loaded() const { return _resellersContainer.has_value(); }
  void HandleDidFoundLocation();
  // The chooser's search over the list in its current order: the fields are folded on the first
  // search after a load or a re-order, not at each keystroke. Empty when no list is loaded.
  const ResellerSearchIndex& searchIndex();

  platform::Event<ResellersContainerModel> didChangeResellersList;

  std::optional<ResellersContainer> _resellersContainer;
  int _selectedIdx = -1;

 private:
  GeoLocationService* _geoLocationService = nullptr;
  ResellerFileProvider* _resellerFileProvider = nullptr;
  platform::Subscriptions subscriptions_;
  bool loadFailed_ = false;
  std::optional<ResellerSearchIndex> searchIndex_;
};

}  // namespace parvel
