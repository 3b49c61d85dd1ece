#include "resellers/resellers_container_model.h"

#include "platform/di/container.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/text/numbers.h"
#include "resellers/geo_location_service.h"
#include "resellers/reseller_file_provider.h"

namespace parvel {

void ResellersContainerModel::Inject(platform::Container& c) {
  c.Resolve(_geoLocationService);
  c.Resolve(_resellerFileProvider);
}

void ResellersContainerModel::Start() {
  subscriptions_ += _geoLocationService->didUpdateLocation.Subscribe(
      this, &ResellersContainerModel::HandleDidFoundLocation);
  Load();
}

void ResellersContainerModel::OnDestroy() {
  subscriptions_.Clear();
}

void ResellersContainerModel::Load() {
  std::string error = "cannot be opened";
  std::optional<ResellersContainer> list;
  if (auto reader = _resellerFileProvider->getResellerFileReader()) list = ReadResellerList(*reader, &error);
  if (!list) {
    // Kept unloaded: the views show no rows rather than half a list.
    loadFailed_ = true;
    // The packaged list is part of the content: without it the app runs, but broken.
    if (_resellerFileProvider->readsPackaged())
      platform::Registry::Get().ReportSetupFault("Reseller list cannot be read: " + error);
    else
      platform::LogLine("Reseller list cannot be read: " + error);
    return;
  }
  loadFailed_ = false;
  _resellersContainer = std::move(list);
  searchIndex_.reset();
  if (_geoLocationService->hasHereLocation()) {
    HandleDidFoundLocation();
  } else {
    didChangeResellersList.Raise();
  }
}

std::vector<ResellerModel>* ResellersContainerModel::resellers() {
  // After a failed read the next explicit Load tries again; every access does not.
  if (!_resellersContainer && !loadFailed_) Load();
  return _resellersContainer ? &_resellersContainer->resellers : nullptr;
}

const ResellerModel* ResellersContainerModel::selectedReseller() const {
  if (!_resellersContainer || _selectedIdx < 0) return nullptr;
  const auto& list = _resellersContainer->resellers;
  if (static_cast<size_t>(_selectedIdx) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(_selectedIdx)];
}

void ResellersContainerModel::HandleDidFoundLocation() {
  std::vector<ResellerModel>* list = resellers();
  if (!list) return;
  for (auto& r : *list) {
    // Each coordinate parsed once: the same test as isLocationValid.
    const auto latitude = platform::ParseInvariantFloat(r.latitude);
    const auto longitude = platform::ParseInvariantFloat(r.longitude);
    if (latitude && longitude)
      r.distance = static_cast<float>(_geoLocationService->CalcDistanceFromHere(*latitude, *longitude));
  }
  _selectedIdx = SortByDistance(*list, _selectedIdx);
  searchIndex_.reset();
  didChangeResellersList.Raise();
}

const ResellerSearchIndex& ResellersContainerModel::searchIndex() {
  const std::vector<ResellerModel>* list = resellers();  // a load here drops the old index
  if (!searchIndex_) searchIndex_.emplace(list ? ResellerSearchIndex(*list) : ResellerSearchIndex());
  return *searchIndex_;
}

}  // namespace parvel
