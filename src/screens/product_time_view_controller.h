#pragma once
// The sun tab: the time of day to the minute and the day of the year, as two labelled sliders;
// every change is written at once into the shared scene time, which the heading controller
// feeds to the scene sun, so the product's shade moves as a slider moves. The year is the
// phone's current one. Below them, the day played from sunrise to sunset, the sun's path on a
// compass, and the hours of the product's shade laid on the ground with a seat's read-out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"
#include "screens/sun_compass.h"
#include "sun/shade_study.h"
#include "sun/sun_light_calculation.h"
#include "ui/tab_item_view_controller.h"
#include "ui/ui_collection_view_delegate.h"

namespace platform {
class Button;
class Camera;
class DeviceClock;
class Localization;
class MeshRenderer;
class Node;
class RawImage;
class RectTransform;
class RenderSystem;
class Text;
class Toggle;
struct Texture;
}  // namespace platform

namespace parvel {

class GroundController;
class LabelSliderView;
class SceneTime;
class SeatMarker;
class SunDaylight;
class UICollectionView;

// Worked out while the tab runs: a copy of the tab (its template instantiated) starts without.
template <typename T>
struct NotCopied {
  std::unique_ptr<T> p;
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  T* get() const { return p.get(); }
};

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
  void OnWillDissappear() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  const UICollectionCell* GetCellPrefab(UICollectionView* collectionView) override;
  int GetNumberOfCells(UICollectionView* collectionView) override;
  void ConfigureCell(UICollectionView* collectionView, UICollectionCell* cell) override;

  void ChangeHour(LabelSliderView* view, float value);
  void ChangeDay(LabelSliderView* view, float value);
  void UpdateDate();

  float dayOfYear() const { return _dayOfYear; }
  float minuteOfDay() const { return _minuteOfDay; }

  // The day from sunrise to sunset in `_daySeconds`, from the hour shown (from sunrise when
  // that is outside the day's sun); nothing on a day without sun.
  void Play();
  void Pause();
  bool playing() const { return playing_; }
  // The day slider set to a day of the shown year.
  void ShowDay(int dayOfYear);
  // Hours of shade on the ground; studied again once the day, the product's size, movements or
  // place have changed and stayed so for a moment.
  void ShowShadeMap(bool shown);
  bool shadeMapShown() const { return shadeShown_; }
  // The study the map shows (none before the first or while the map is off).
  const ShadeStudy* shadeStudy() const { return study_.get(); }
  // The seat in metres right of the product's middle and out from the wall.
  const platform::Vec2& seat() const { return _seat; }
  void MoveSeat(const platform::Vec2& seat);
  platform::Toggle* shadeToggle() const { return _shadeToggle; }
  platform::Button* playButton() const { return _playButton; }

  const LabelSliderView* labelSliderViewPrefab = nullptr;
  UICollectionView* _productAnimationCollectionView = nullptr;
  platform::RectTransform* _backgroundRectTransform = nullptr;
  SceneTime* _sceneTime = nullptr;
  std::vector<std::string> TitleKeys;
  float _topPadding = 0.f;
  float _bottomPadding = 0.f;
  // The time row's title while the scene sun is below the horizon (none: the title stays).
  std::string _sunDownTitleKey;
  // The day's player, the quick picks and the compass (each may be left out).
  platform::Button* _playButton = nullptr;
  platform::Text* _playLabel = nullptr;
  std::string _playTerm, _pauseTerm;
  float _daySeconds = 10.f;
  platform::Button* _juneButton = nullptr;
  platform::Button* _decemberButton = nullptr;
  platform::Button* _todayButton = nullptr;
  platform::RawImage* _compass = nullptr;
  // Hours of shade: the toggle, what shows with the map, the seat's sentence and its handle.
  platform::Toggle* _shadeToggle = nullptr;
  platform::Node* _shadeLegend = nullptr;
  platform::Text* _seatText = nullptr;
  SeatMarker* _seatMarker = nullptr;
  platform::Vec2 _terrace{6.f, 6.f};
  float _shadeCell = 0.05f;
  platform::Vec2 _seat{0.f, 1.5f};
  // Seconds the product must stay as it is before the map is studied again.
  float _shadeSettleSeconds = 0.3f;

 private:
  platform::Subscriptions cells_;     // to the controls of the rows
  platform::Subscriptions controls_;  // to the player, the quick picks, the shade toggle and the seat
  float _dayOfYear = 1.f;
  float _minuteOfDay = 1.f;
  int year_ = 2000;
  platform::DeviceClock* clock_ = nullptr;
  platform::Localization* localization_ = nullptr;
  const SunDaylight* daylight_ = nullptr;
  LabelSliderView* timeRow_ = nullptr;
  LabelSliderView* dayRow_ = nullptr;
  bool sunDownShown_ = false;
  void ShowTimeTitle();

  // What the study depends on; a change asks for another.
  struct ShadeKey {
    int day = 0, family = -1, product = -1;
    platform::Vec3 size{0.f}, position{0.f}, boundsMin{0.f}, boundsMax{0.f};
    platform::Quat rotation{1.f, 0.f, 0.f, 0.f};
    float ground = 0.f;
    std::vector<float> movements;
    bool Same(const ShadeKey& other) const;
  };
  std::optional<ShadeKey> CurrentShadeKey() const;
  SunLightCalculation* SkyCalculation();
  SunPoint SkyAt(int day, float hours);
  void FollowDay();
  void DrawCompass();
  void StudyShadeNow(const ShadeKey& key);
  void PlaceMap(const ShadeWall& wall);
  void ShowStudy();
  void ShowSeat();
  void DragSeat(const platform::Vec2& screen);
  void ShowPlayLabel();

  platform::RenderSystem* renderer_ = nullptr;
  GroundController* ground_ = nullptr;
  platform::Camera* camera_ = nullptr;
  NotCopied<SunLightCalculation> sky_;
  bool playing_ = false, advancing_ = false;
  int sunDay_ = -1;  // the day sunrise_, sunset_ and path_ are of
  bool sunRises_ = false;
  float sunrise_ = 0.f, sunset_ = 0.f;
  std::vector<SunPoint> path_;
  std::shared_ptr<platform::Texture> compassPicture_;
  int compassMinute_ = -1, compassDay_ = -1;
  bool shadeShown_ = false;
  NotCopied<ShadeStudy> study_;
  std::optional<ShadeKey> studiedKey_, pendingKey_;
  float pendingFor_ = 0.f;
  platform::Weak<platform::MeshRenderer> map_;
};

}  // namespace parvel
