#pragma once
// The sun tab: the time of day to the minute and the day of the year, as two labelled sliders;
// every change is written at once into the shared scene time, which the heading controller
// feeds to the scene sun, so the product's shade moves as a slider moves. The year is the
// phone's current one.
#include <string>
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "ui/tab_item_view_controller.h"
#include "ui/ui_collection_view_delegate.h"

namespace platform {
class DeviceClock;
class Localization;
class RectTransform;
}  // namespace platform

namespace parvel {

class LabelSliderView;
class SceneTime;
class SunDaylight;
class UICollectionView;

class ProductTimeViewController
    : public platform::ComponentOf<ProductTimeViewController, TabItemViewController>,
      public IUICollectionViewDelegate {
 public:
  static constexpr int ROW_COUNT = 2;  // row 0 the time of day, row 1 the day of the year

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnDidLoad() override;
  void OnWillAppear() override;
  void Update() override;

  const UICollectionCell* GetCellPrefab(UICollectionView* collectionView) override;
  int GetNumberOfCells(UICollectionView* collectionView) override;
  void ConfigureCell(UICollectionView* collectionView, UICollectionCell* cell) override;

  void ChangeHour(LabelSliderView* view, float value);
  void ChangeDay(LabelSliderView* view, float value);
  void UpdateDate();

  float dayOfYear() const { return _dayOfYear; }
  float minuteOfDay() const { return _minuteOfDay; }

  const LabelSliderView* labelSliderViewPrefab = nullptr;
  UICollectionView* _productAnimationCollectionView = nullptr;
  platform::RectTransform* _backgroundRectTransform = nullptr;
  SceneTime* _sceneTime = nullptr;
  std::vector<std::string> TitleKeys;
  float _topPadding = 0.f;
  float _bottomPadding = 0.f;
  // The time row's title while the scene sun is below the horizon (none: the title stays).
  std::string _sunDownTitleKey;

 private:
  platform::Subscriptions cells_;  // to the controls of the rows
  float _dayOfYear = 1.f;
  float _minuteOfDay = 1.f;
  int year_ = 2000;
  platform::DeviceClock* clock_ = nullptr;
  platform::Localization* localization_ = nullptr;
  const SunDaylight* daylight_ = nullptr;
  LabelSliderView* timeRow_ = nullptr;
  bool sunDownShown_ = false;
  void ShowTimeTitle();
};

}  // namespace parvel
