#include "screens/product_time_view_controller.h"

#include <cmath>

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/device/device_clock.h"
#include "platform/di/container.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "product/product_controller.h"
#include "screens/label_slider_view.h"
#include "screens/product_animation_view_controller.h"
#include "screens/screen_services.h"
#include "sun/scene_time.h"
#include "sun/sun_daylight.h"
#include "ui/ui_collection_view.h"

namespace parvel {

void ProductTimeViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  const platform::Node* prefab = ctx.TemplateRef(j, "labelSliderViewPrefab");
  labelSliderViewPrefab = prefab->GetComponent<LabelSliderView>();
  if (!labelSliderViewPrefab) ctx.Fail("labelSliderViewPrefab", "the template's root has no LabelSliderView");
  ctx.ComponentRef(j, "_productAnimationCollectionView", _productAnimationCollectionView);
  ctx.ComponentRef(j, "_backgroundRectTransform", _backgroundRectTransform, false);
  ctx.AssetRef<SceneTime>(j, "_sceneTime");  // fails naming the field when it is not one
  _sceneTime = ctx.assets().GetMutable<SceneTime>(ctx.Required<std::string>(j, "_sceneTime"));
  TitleKeys = ctx.Required<std::vector<std::string>>(j, "TitleKeys");
  if (TitleKeys.size() != ROW_COUNT) ctx.Fail("TitleKeys", "one title term per row: the time, then the day");
  _topPadding = ctx.Optional<float>(j, "_topPadding", _topPadding);
  _bottomPadding = ctx.Optional<float>(j, "_bottomPadding", _bottomPadding);
  _sunDownTitleKey = ctx.Optional<std::string>(j, "_sunDownTitleKey", _sunDownTitleKey);
}

void ProductTimeViewController::Remap(platform::Remapper& r) {
  r(_productAnimationCollectionView);
  r(_backgroundRectTransform);
}

void ProductTimeViewController::Inject(platform::Container& c) {
  TabItemViewController::Inject(c);
  clock_ = c.TryResolve<platform::DeviceClock>();
  localization_ = c.TryResolve<platform::Localization>();
  daylight_ = c.TryResolve<SunDaylight>();
}

void ProductTimeViewController::OnDidLoad() {
  TabItemViewController::OnDidLoad();
  _productAnimationCollectionView->setCollectionViewDelegate(this);
}

void ProductTimeViewController::OnWillAppear() {
  TabItemViewController::OnWillAppear();
  ProductController& pc = Require(_productController, "ProductTimeViewController", "product controller");
  if (_productIdx == pc.selectedProductIdx()) return;
  // Both sliders start again from the phone's date and time; both values are set before the
  // first row writes the scene time, so it never holds a day of another configuration.
  const DateTime now = clock_ ? DateTime::Now(*clock_) : (_sceneTime ? _sceneTime->sceneTime : DateTime{});
  year_ = now.year;
  _dayOfYear = static_cast<float>(SceneTimeSliders::DayOf(now));
  _minuteOfDay = static_cast<float>(SceneTimeSliders::MinuteOf(now));
  timeRow_ = nullptr;  // the rows are made again
  _productAnimationCollectionView->ReloadData();
  FitPanelToRows(*_productAnimationCollectionView, _backgroundRectTransform, _topPadding, _bottomPadding);
  _productIdx = pc.selectedProductIdx();
}

const UICollectionCell* ProductTimeViewController::GetCellPrefab(UICollectionView*) {
  return labelSliderViewPrefab;
}

int ProductTimeViewController::GetNumberOfCells(UICollectionView*) {
  return ROW_COUNT;
}

void ProductTimeViewController::ConfigureCell(UICollectionView*, UICollectionCell* cell) {
  auto* row = dynamic_cast<LabelSliderView*>(cell);
  if (!row) return;
  const int idx = cell->idx();
  const std::string& key = TitleKeys.at(static_cast<size_t>(idx));
  row->SetTitleString(localization_ ? localization_->Translate(key) : key);
  if (idx == 0) {
    timeRow_ = row;
    ShowTimeTitle();
  }
  platform::Slider* slider = row->slider();
  if (idx == 1) {
    cell->node()->SetName("Day");
    slider->SetWholeNumbers(true);
    slider->SetMinValue(1.f);
    slider->SetMaxValue(static_cast<float>(SceneTimeSliders::LastDay(year_)));
    slider->SetValueWithoutNotify(_dayOfYear);
    ChangeDay(row, slider->value());
    cells_ += slider->onValueChanged.Subscribe([this, row](float v) { ChangeDay(row, v); });
  } else if (idx == 0) {
    cell->node()->SetName("Time");
    slider->SetWholeNumbers(true);
    slider->SetMinValue(1.f);
    slider->SetMaxValue(1440.f);
    slider->SetValueWithoutNotify(_minuteOfDay);
    ChangeHour(row, slider->value());
    cells_ += slider->onValueChanged.Subscribe([this, row](float v) { ChangeHour(row, v); });
  }
}

// The time row says so while the sun is down: the product then stands in the night's dim light,
// with no shade, and the user should know that this is not a fault.
void ProductTimeViewController::Update() {
  if (!daylight_ || !timeRow_ || _sunDownTitleKey.empty()) return;
  if (daylight_->sunUp() != sunDownShown_) return;
  ShowTimeTitle();
}

void ProductTimeViewController::ShowTimeTitle() {
  if (!timeRow_) return;
  sunDownShown_ = daylight_ && !_sunDownTitleKey.empty() && !daylight_->sunUp();
  const std::string& key = sunDownShown_ ? _sunDownTitleKey : TitleKeys.at(0);
  timeRow_->SetTitleString(localization_ ? localization_->Translate(key) : key);
}

void ProductTimeViewController::ChangeHour(LabelSliderView* view, float value) {
  _minuteOfDay = value;
  view->SetTitleLabel(SceneTimeSliders::MinuteLabel(static_cast<int>(std::lround(value))));
  UpdateDate();
}

void ProductTimeViewController::ChangeDay(LabelSliderView* view, float value) {
  _dayOfYear = value;
  view->SetTitleLabel(SceneTimeSliders::DayLabel(year_, static_cast<int>(std::lround(value))));
  UpdateDate();
}

void ProductTimeViewController::UpdateDate() {
  if (!_sceneTime) return;
  _sceneTime->sceneTime = SceneTimeSliders::SceneTimeOf(year_, static_cast<int>(std::lround(_dayOfYear)),
                                                        static_cast<int>(std::lround(_minuteOfDay)));
}

}  // namespace parvel
