/*
 * Drives a tab with two sliders, minute of the day and day of the year, that write one shared
 * SceneTime asset, and draws from them a sun compass, a played day and a map of hours of shade on
 * the terrace. Slider handlers, the day buttons and the player all go through the sliders into
 * ChangeHour or ChangeDay, and from there into UpdateDate. Update advances the player, then
 * compares a key of everything the shade depends on with the key last studied, and studies again
 * once that key has rested. LateUpdate then places the seat handle over the finished study.
 * Dependencies may be absent, and each part that lacks one does nothing.
 */
#include "screens/product_time_view_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "ar/ground_controller.h"
#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/device/device_clock.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/primitives.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/render/texture.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "product/product_controller.h"
#include "screens/label_slider_view.h"
#include "screens/live_shade_scene.h"
#include "screens/product_animation_view_controller.h"
#include "screens/screen_services.h"
#include "screens/seat_marker.h"
#include "sun/scene_time.h"
#include "sun/shade_study.h"
#include "sun/sun_daylight.h"
#include "sun/sun_light.h"
#include "sun/sun_light_calculation.h"
#include "ui/ui_collection_view.h"

namespace parvel {

void ProductTimeViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  const platform::Node* prefab = ctx.TemplateRef(j, "labelSliderViewPrefab");
  labelSliderViewPrefab = prefab->GetComponent<LabelSliderView>();
  if (!labelSliderViewPrefab) ctx.Fail("labelSliderViewPrefab", "the template's root has no LabelSliderView");
  ctx.ComponentRef(j, "_productAnimationCollectionView", _productAnimationCollectionView);
  ctx.ComponentRef(j, "_backgroundRectTransform", _backgroundRectTransform, false);
  ctx.AssetRef<SceneTime>(j, "_sceneTime");  // fails naming the field when it is not one
  // Fetched as mutable because UpdateDate writes the chosen time into this asset, so whatever else
  // holds the same asset sees the change.
  _sceneTime = ctx.assets().GetMutable<SceneTime>(ctx.Required<std::string>(j, "_sceneTime"));
  TitleKeys = ctx.Required<std::vector<std::string>>(j, "TitleKeys");
  // ConfigureCell and ShowTimeTitle index this list by row number, so its order is fixed: 0 for
  // the time, 1 for the day.
  if (TitleKeys.size() != ROW_COUNT) ctx.Fail("TitleKeys", "one title term per row: the time, then the day");
  _topPadding = ctx.Optional<float>(j, "_topPadding", _topPadding);
  _bottomPadding = ctx.Optional<float>(j, "_bottomPadding", _bottomPadding);
  _sunDownTitleKey = ctx.Optional<std::string>(j, "_sunDownTitleKey", _sunDownTitleKey);
  ctx.ComponentRef(j, "_playButton", _playButton, false);
  ctx.ComponentRef(j, "_playLabel", _playLabel, false);
  _playTerm = ctx.Optional<std::string>(j, "_playTerm", _playTerm);
  _pauseTerm = ctx.Optional<std::string>(j, "_pauseTerm", _pauseTerm);
  _daySeconds = ctx.Optional<float>(j, "_daySeconds", _daySeconds);
  // Written as a negated comparison so that NaN fails as well as zero and negatives; FollowDay
  // divides by this value.
  if (!(_daySeconds > 0.f)) ctx.Fail("_daySeconds", "a day takes some seconds to play");
  ctx.ComponentRef(j, "_juneButton", _juneButton, false);
  ctx.ComponentRef(j, "_decemberButton", _decemberButton, false);
  ctx.ComponentRef(j, "_todayButton", _todayButton, false);
  ctx.ComponentRef(j, "_compass", _compass, false);
  ctx.ComponentRef(j, "_shadeToggle", _shadeToggle, false);
  ctx.NodeRef(j, "_shadeLegend", _shadeLegend, false);
  ctx.ComponentRef(j, "_seatText", _seatText, false);
  ctx.ComponentRef(j, "_seatMarker", _seatMarker, false);
  _terrace = ctx.OptionalVec2(j, "_terrace", _terrace);
  _shadeCell = ctx.Optional<float>(j, "_shadeCell", _shadeCell);
  // The negated comparisons reject NaN too. A terrace smaller than one cell would leave MoveSeat
  // without a valid range to clamp the seat into.
  if (!(_shadeCell >= 0.01f) || !(_terrace.x >= _shadeCell) || !(_terrace.y >= _shadeCell))
    ctx.Fail("_terrace", "the terrace must hold at least one cell of at least 1 cm");
  _seat = ctx.OptionalVec2(j, "_seat", _seat);
  _shadeSettleSeconds = ctx.Optional<float>(j, "_shadeSettleSeconds", _shadeSettleSeconds);
}

// Covers the references into the screen's own node tree. The row template and the SceneTime are
// left out on purpose: they point to a template and an asset, not to nodes of this tree. A node
// reference newly read in Load belongs here as well.
void ProductTimeViewController::Remap(platform::Remapper& r) {
  r(_productAnimationCollectionView);
  r(_backgroundRectTransform);
  r(_playButton);
  r(_playLabel);
  r(_juneButton);
  r(_decemberButton);
  r(_todayButton);
  r(_compass);
  r(_shadeToggle);
  r(_shadeLegend);
  r(_seatText);
  r(_seatMarker);
}

void ProductTimeViewController::Inject(platform::Container& c) {
  TabItemViewController::Inject(c);
  // Resolved with TryResolve, so each of these may stay null, and the methods below test them
  // before use.
  clock_ = c.TryResolve<platform::DeviceClock>();
  localization_ = c.TryResolve<platform::Localization>();
  daylight_ = c.TryResolve<SunDaylight>();
  renderer_ = c.TryResolve<platform::RenderSystem>();
  ground_ = c.TryResolve<GroundController>();
  camera_ = c.TryResolve<platform::Camera>();
}

void ProductTimeViewController::OnDidLoad() {
  TabItemViewController::OnDidLoad();
  _productAnimationCollectionView->setCollectionViewDelegate(this);
  if (_playButton) controls_ += _playButton->onClick.Subscribe([this] { playing_ ? Pause() : Play(); });
  // The year is read when a button is pressed, not here, because OnWillAppear sets it later. 21
  // June is day 172 in a common year and 173 in a leap year. The buttons' handlers copy this
  // lambda, since the local one is gone when they run.
  const auto dayOf = [this](int month, int day) { return DateTime{year_, month, day}.dayOfYear(); };
  if (_juneButton) controls_ += _juneButton->onClick.Subscribe([this, dayOf] { ShowDay(dayOf(6, 21)); });
  if (_decemberButton)
    controls_ += _decemberButton->onClick.Subscribe([this, dayOf] { ShowDay(dayOf(12, 21)); });
  if (_todayButton)
    controls_ += _todayButton->onClick.Subscribe([this] {
      if (clock_) ShowDay(DateTime::Now(*clock_).dayOfYear());
    });
  if (_shadeToggle) {
    // Set silently and before the subscription, so that the initial state does not run
    // ShowShadeMap while the screen is still being set up.
    _shadeToggle->SetIsOnWithoutNotify(false);
    controls_ += _shadeToggle->onValueChanged.Subscribe([this](bool on) { ShowShadeMap(on); });
  }
  if (_seatMarker) controls_ += _seatMarker->onDragged.Subscribe([this](platform::Vec2 at) { DragSeat(at); });
  if (_shadeLegend) _shadeLegend->SetActive(false);
  if (_seatText) _seatText->node()->SetActive(false);
  if (_seatMarker) _seatMarker->node()->SetActive(false);
  ShowPlayLabel();
}

// The map's node hangs under the root of the product's tree, not under this screen, so it would
// outlive the screen if it were not released here.
void ProductTimeViewController::OnDestroy() {
  if (platform::MeshRenderer* map = map_.get())
    if (platform::World* w = world()) w->Release(map->node());
  TabItemViewController::OnDestroy();
}

void ProductTimeViewController::OnWillAppear() {
  TabItemViewController::OnWillAppear();
  ProductController& pc = Require(_productController, "ProductTimeViewController", "product controller");
  // Reopening the tab for the same product keeps the sliders as the user left them; a change of
  // product index resets them to now.
  if (_productIdx == pc.selectedProductIdx()) return;
  // Both sliders start again from the phone's date and time; both values are set before the
  // first row writes the scene time, so it never holds a day of another configuration.
  const DateTime now = clock_ ? DateTime::Now(*clock_) : (_sceneTime ? _sceneTime->sceneTime : DateTime{});
  year_ = now.year;
  _dayOfYear = static_cast<float>(SceneTimeSliders::DayOf(now));
  _minuteOfDay = static_cast<float>(SceneTimeSliders::MinuteOf(now));
  timeRow_ = nullptr;  // the rows are made again
  _productAnimationCollectionView->ReloadData();
  // Comes after ReloadData because the panel is fitted to the rows that the reload makes.
  FitPanelToRows(*_productAnimationCollectionView, _backgroundRectTransform, _topPadding, _bottomPadding);
  _productIdx = pc.selectedProductIdx();
}

// The map and the player belong to the open tab: the product screen without it shows the hour
// as it was left.
void ProductTimeViewController::OnWillDissappear() {
  TabItemViewController::OnWillDissappear();
  // The player stops before the map is hidden. Hiding goes through ShowShadeMap so that the
  // toggle, legend, seat text and handle all follow.
  Pause();
  if (shadeShown_) ShowShadeMap(false);
}

const UICollectionCell* ProductTimeViewController::GetCellPrefab(UICollectionView*) {
  return labelSliderViewPrefab;
}

int ProductTimeViewController::GetNumberOfCells(UICollectionView*) {
  return ROW_COUNT;
}

// Called for each row. The range and value are set silently and the Change method is then called
// by hand, so label and scene time are right before the user touches anything. The handlers are
// subscribed last.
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
    dayRow_ = row;
    cell->node()->SetName("Day");
    slider->SetWholeNumbers(true);
    slider->SetMinValue(1.f);
    // The upper end follows the year, so that 31 December can be reached in leap years, where it
    // is day 366.
    slider->SetMaxValue(static_cast<float>(SceneTimeSliders::LastDay(year_)));
    slider->SetValueWithoutNotify(_dayOfYear);
    ChangeDay(row, slider->value());
    cells_ += slider->onValueChanged.Subscribe([this, row](float v) {
      Pause();
      ChangeDay(row, v);
    });
  } else if (idx == 0) {
    cell->node()->SetName("Time");
    slider->SetWholeNumbers(true);
    slider->SetMinValue(1.f);
    // Minutes count from 1: value 1 is 00:00, 721 is 12:00 and 1440 is 23:59. Hence the "- 1"
    // wherever the value is turned into hours and the "+ 1" on the way back.
    slider->SetMaxValue(1440.f);
    slider->SetValueWithoutNotify(_minuteOfDay);
    ChangeHour(row, slider->value());
    cells_ += slider->onValueChanged.Subscribe([this, row](float v) {
      if (!advancing_) Pause();  // a finger on the hour takes it from the player
      ChangeHour(row, v);
    });
  }
}

// The time row says so while the sun is down: the product then stands in the night's dim light,
// with no shade, and the user should know that this is not a fault.
void ProductTimeViewController::Update() {
  FollowDay();
  // The equality finds a disagreement: sunUp() is true while the sun-down title shows, or false
  // while the ordinary one does. The title is thus set when the sun crosses the horizon, not in
  // every frame.
  if (daylight_ && timeRow_ && !_sunDownTitleKey.empty() && daylight_->sunUp() == sunDownShown_)
    ShowTimeTitle();
  if (!shadeShown_) return;
  // Studied again once what it depends on has rested a moment, not while a finger drags a size.
  const std::optional<ShadeKey> key = CurrentShadeKey();
  // Nothing to study without a product, or while the scene still matches the last study. Clearing
  // the pending key makes a later change wait its full time, even if the scene moved away and came
  // back in between.
  if (!key || (studiedKey_ && key->Same(*studiedKey_))) {
    pendingKey_.reset();
    return;
  }
  const float dt = world() ? world()->clock().deltaTime : 0.f;
  // The pending key stays as it was when the wait began and is not refreshed by later keys within
  // tolerance. A slow creep therefore adds up against it, and restarts the wait once it exceeds
  // the tolerance.
  if (!pendingKey_ || !pendingKey_->Same(*key)) {
    pendingKey_ = key;
    pendingFor_ = 0.f;
  } else {
    pendingFor_ += dt;
  }
  // The first map shows at once; after it a day dragged on its slider is studied where it rests.
  if (!study_.p || !studiedKey_ || pendingFor_ >= _shadeSettleSeconds) {
    // After a failed study there is no study to show, so the next differing key is tried at once,
    // without the settling time. With a setting of 0.5 s and 60 frames a second, an ordinary
    // change rests for about 30 frames first.
    StudyShadeNow(*key);
    pendingKey_.reset();
  }
}

void ProductTimeViewController::LateUpdate() {
  ShowSeat();
}

// --- the day's player and the compass -----------------------------------------------------------

SunLightCalculation* ProductTimeViewController::SkyCalculation() {
  // Made on first use and then kept. Null means that there is no sun or no usable data, and
  // callers must expect it.
  if (sky_.p) return sky_.get();
  SunLight* sun = daylight_ ? daylight_->sunLight : nullptr;
  if (!sun || sun->JSONString.empty()) return nullptr;
  try {
    sky_.p = SunLightCalculation::CreateFromJSON(sun->JSONString);
  } catch (const std::exception& e) {
    platform::LogLine(std::string("Sun tab: no sun's path: ") + e.what());
  }
  return sky_.get();
}

// The sun of the scene's place at a clock time, from a calculation of its own so that the scene
// sun stays where the tab put it.
SunPoint ProductTimeViewController::SkyAt(int day, float hours) {
  SunLightCalculation* calc = SkyCalculation();
  SunLight* sun = daylight_ ? daylight_->sunLight : nullptr;
  // An altitude of -90 stands for no sun, so callers that test the altitude treat the whole day as
  // night instead of needing a case of their own.
  if (!calc || !sun) return {0.f, -90.f};
  calc->SetSun(sun->latitude, sun->longitude, sun->offsetUTC, day, hours, 0.f, 0.f, 0.f, false);
  // Folds angles above 180 into negatives, so below the horizon reads as below zero: 350 becomes
  // -10.
  const float altitude = calc->sunAltitude > 180.f ? calc->sunAltitude - 360.f : calc->sunAltitude;
  return {calc->sunAzimuth, altitude};
}

// The day's sunrise, sunset and path, found again when the day changes; the played hour moves
// on; the compass follows.
void ProductTimeViewController::FollowDay() {
  const int day = static_cast<int>(std::lround(_dayOfYear));
  if (day != sunDay_ && SkyCalculation()) {
    sunDay_ = day;
    path_.clear();
    int first = -1, last = -1;
    // Samples every minute from 0:00 to 24:00 and keeps the first and last with the sun above the
    // horizon. If those are 312 and 1260, sunrise is 5.2 h and sunset 21 h. The path for the
    // compass takes every tenth minute. A day without sun leaves first at -1 and sunRises_ false,
    // which keeps Play from starting.
    for (int m = 0; m <= 24 * 60; ++m) {
      const SunPoint p = SkyAt(day, static_cast<float>(m) / 60.f);
      if (p.altitude <= 0.f) continue;
      if (first < 0) first = m;
      last = m;
      if (m % 10 == 0) path_.push_back(p);
    }
    sunRises_ = first >= 0;
    sunrise_ = sunRises_ ? static_cast<float>(first) / 60.f : 0.f;
    sunset_ = sunRises_ ? static_cast<float>(last) / 60.f : 0.f;
  }
  if (playing_ && timeRow_) {
    const float dt = world() ? world()->clock().deltaTime : 0.f;
    // The span from sunrise to sunset is spread over _daySeconds. With sunrise at 6, sunset at 18
    // and 12 seconds, the hour moves by 1 each second, so a frame of 0.02 s adds 1.2 minutes.
    float hours = (_minuteOfDay - 1.f) / 60.f + dt * (sunset_ - sunrise_) / _daySeconds;
    const bool end = hours >= sunset_;
    hours = std::min(hours, sunset_);
    // Setting the slider runs its handler, which pauses the player unless this flag is up. The
    // handler also stores the whole minute in _minuteOfDay, which is why the fractional value is
    // written again afterwards.
    advancing_ = true;
    timeRow_->slider()->SetValue(std::floor(hours * 60.f) + 1.f);
    advancing_ = false;
    // The slider keeps whole minutes; the player keeps the fraction so a short day still moves.
    _minuteOfDay = hours * 60.f + 1.f;
    // Pausing comes after the final minute is stored, because Pause rounds that value.
    if (end) Pause();
  }
  DrawCompass();
}

void ProductTimeViewController::DrawCompass() {
  if (!_compass) return;
  const int minute = static_cast<int>(_minuteOfDay);
  // Called every frame, but the picture is drawn again just when the whole minute or the day of
  // the path changes.
  if (minute == compassMinute_ && sunDay_ == compassDay_) return;
  compassMinute_ = minute;
  compassDay_ = sunDay_;
  if (!compassPicture_) {
    compassPicture_ = std::make_shared<platform::Texture>();
    compassPicture_->name = "Sun compass";
  }
  const SunPoint now = SkyAt(sunDay_, (_minuteOfDay - 1.f) / 60.f);
  std::optional<float> facing;
  if (SunLight* sun = daylight_ ? daylight_->sunLight : nullptr; sun && _productController) {
    // The scene's north as the heading controller hands it to the sun: the wall's compass bearing
    // is the bearing of its face in the scene, turned back by it.
    platform::Vec3 out = _productController->rotation() * platform::math::kForward;
    const float sceneYaw = std::atan2(out.x, out.z) * 57.29578f;
    // The 720 keeps the sum positive before fmod, which would otherwise return a negative
    // remainder for a negative angle. A yaw of 90 with north at 30 gives 960, and so a facing of
    // 240.
    facing = std::fmod(sceneYaw - sun->northDirection + 180.f + 720.f, 360.f);
  }
  DrawSunCompass(*compassPicture_, path_, now, facing);
  _compass->texture = compassPicture_;
}

void ProductTimeViewController::Play() {
  if (!timeRow_) return;
  // Brings sunrise and sunset up to the day now on the slider, which may have changed since the
  // last Update. As playing_ is still false, this does not move the hour.
  FollowDay();
  if (!sunRises_) return;
  const float hours = (_minuteOfDay - 1.f) / 60.f;
  // Before sunrise, after sunset or within the last sunlit minute the run starts over from
  // sunrise; otherwise it goes on from the current hour. Without the one-minute margin, a start at
  // the very end would stop almost at once. A sunrise at 6.0 h gives slider value 361, which is
  // 06:00.
  if (hours < sunrise_ || hours >= sunset_ - 1.f / 60.f) {
    advancing_ = true;
    timeRow_->slider()->SetValue(std::ceil(sunrise_ * 60.f) + 1.f);
    advancing_ = false;
  }
  playing_ = true;
  ShowPlayLabel();
}

void ProductTimeViewController::Pause() {
  if (!playing_) return;
  playing_ = false;
  // Drops the fraction the player kept between frames, so the field holds whole minutes again as
  // it does when a finger sets it.
  _minuteOfDay = std::round(_minuteOfDay);
  ShowPlayLabel();
}

void ProductTimeViewController::ShowPlayLabel() {
  if (!_playLabel) return;
  const std::string& term = playing_ ? _pauseTerm : _playTerm;
  if (!term.empty()) _playLabel->SetTerm(term);
}

void ProductTimeViewController::ShowDay(int dayOfYear) {
  if (!dayRow_) return;
  // Goes through the slider so that its handler pauses the player and updates label and scene
  // time, just as a drag would.
  dayRow_->slider()->SetValue(static_cast<float>(dayOfYear));
}

// --- hours of shade ------------------------------------------------------------------------------

// Within a centimetre: the tracked ground and what stands on it tremble by less from frame to
// frame, and the map would never rest.
bool ProductTimeViewController::ShadeKey::Same(const ShadeKey& o) const {
  constexpr float kNear = 0.01f;
  const auto near = [](const platform::Vec3& a, const platform::Vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), platform::Vec3(kNear)));
  };
  if (day != o.day || family != o.family || product != o.product || movements.size() != o.movements.size())
    return false;
  for (size_t i = 0; i < movements.size(); ++i)
    if (std::abs(movements[i] - o.movements[i]) > 1e-3f) return false;
  // The dot product of two unit quaternions is the cosine of half the angle between them, and its
  // absolute value is taken because q and -q are the same rotation. The limit lets about 0.16
  // degrees pass as equal.
  return near(size, o.size) && near(position, o.position) && near(boundsMin, o.boundsMin) &&
         near(boundsMax, o.boundsMax) && std::abs(ground - o.ground) <= kNear &&
         std::abs(glm::dot(rotation, o.rotation)) >= 1.f - 1e-6f;
}

// Holds what a study depends on. The hour is left out because the map covers a whole day, so
// playing the day does not start new studies. Anything added that changes the shadow must enter
// both here and in Same, or the map will go stale.
std::optional<ProductTimeViewController::ShadeKey> ProductTimeViewController::CurrentShadeKey() const {
  const ProductController* pc = _productController;
  if (!pc || !pc->product()) return std::nullopt;
  ShadeKey k;
  k.day = static_cast<int>(std::lround(_dayOfYear));
  k.family = pc->selectedFamilyIdx();
  k.product = pc->selectedProductIdx();
  k.size = pc->size();
  k.position = pc->position();
  // The parts as they stand: a movement under way changes them frame by frame until it rests.
  const platform::Bounds b = pc->Bounds();
  k.boundsMin = b.min();
  k.boundsMax = b.center + b.extents;
  k.rotation = pc->rotation();
  k.ground = ground_ ? ground_->position().y : 0.f;
  for (const AnimationIdentifier* id : pc->animationIdentifiers())
    k.movements.push_back(pc->GetAnimationValue(id));
  return k;
}

void ProductTimeViewController::ShowShadeMap(bool shown) {
  shadeShown_ = shown;
  // The toggle's own handler calls this method, so the toggle is set silently to avoid coming back
  // in here.
  if (_shadeToggle && _shadeToggle->isOn() != shown) _shadeToggle->SetIsOnWithoutNotify(shown);
  if (!shown) {
    if (platform::MeshRenderer* map = map_.get()) map->node()->SetActive(false);
    // Forgetting both key and study makes the next showing study at once, without the settling
    // time. The map's node is just hidden and is used again.
    studiedKey_.reset();
    study_.p.reset();
  }
  if (_shadeLegend) _shadeLegend->SetActive(shown);
  if (_seatText) _seatText->node()->SetActive(shown);
  if (_seatMarker) _seatMarker->node()->SetActive(shown);
  // Runs the check now instead of waiting for the next frame; shadeShown_ is already true, so the
  // first study happens within this call.
  if (shown) Update();
}

void ProductTimeViewController::StudyShadeNow(const ShadeKey& key) {
  // Recorded before anything can fail. A scene whose study throws is then not tried again in every
  // frame, but when its key changes.
  studiedKey_ = key;
  SunLight* sun = daylight_ ? daylight_->sunLight : nullptr;
  if (!renderer_ || !sun || !_productController) return;
  ShadeStudyOptions o;
  o.terrace = _terrace;
  o.cell = _shadeCell;
  o.keepSlots = true;
  const ShadeWall wall = ShadeWallOf(*_productController, key.ground);
  PlaceMap(wall);
  try {
    // The scene object exists for the length of the study and is destroyed at the end of the try
    // block, before ShowStudy runs or the error is logged.
    LiveShadeScene scene(*renderer_, *sun, key.day);
    study_.p = std::make_unique<ShadeStudy>(StudyShade(scene, wall, o));
  } catch (const std::exception& e) {
    platform::LogLine(std::string("Sun tab: no hours of shade: ") + e.what());
    study_.p.reset();
    return;
  }
  ShowStudy();
}

// The map lies on the terrace before the study too: as a receiver of the shadow it takes the
// shadow map's depth out over the whole terrace (its unlit picture is not darkened by it).
void ProductTimeViewController::PlaceMap(const ShadeWall& wall) {
  if (!_productController || !_productController->node()) return;
  platform::MeshRenderer* map = map_.get();
  // Node and material are made once and reused by later studies. They are made again if the
  // reference has become null.
  if (!map) {
    platform::Node* productNode = _productController->node();
    platform::Node* node = productNode->root()->AddChild("Shade map");
    node->SetLayer(_productController->transform() ? _productController->transform()->layer()
                                                   : productNode->layer());
    map = node->AddComponent<platform::MeshRenderer>();
    auto material = std::make_shared<platform::Material>();
    material->shader = "Unlit";
    material->alphaMode = platform::AlphaMode::Blend;
    map->materials = {material};
    map->shadowCasting = platform::ShadowCasting::Off;
    map->receiveShadows = true;
    map_ = map;
  }
  // Until a first study supplies a picture, one fully transparent pixel keeps the blended map
  // invisible while it already lies in place.
  if (!map->materials.front()->GetTexture("_MainTex")) {
    auto clear = std::make_shared<platform::Texture>();
    clear->width = clear->height = 1;
    clear->rgba.assign(4, 0);
    map->materials.front()->SetMainTexture(std::move(clear));
  }
  // Sized and placed from the settings, as no study exists yet. The node's origin is the middle of
  // the plane, so a terrace 3 m deep is centred 1.5 m out from the foot of the wall.
  map->mesh = platform::MakePlaneMesh(_terrace);
  // Just over the ground, under the product; the picture's top along the wall.
  map->node()->SetPosition(wall.foot + wall.outward * (_terrace.y * 0.5f) + platform::Vec3(0.f, 0.004f, 0.f));
  map->node()->SetRotation(platform::math::LookRotation(-wall.outward, platform::math::kUp));
  map->node()->SetActive(true);
}

void ProductTimeViewController::ShowStudy() {
  platform::MeshRenderer* map = map_.get();
  if (!study_.p || !map) return;
  const ShadeStudy& s = *study_.p;
  // Mesh and centre now come from the study, so that they fit its picture; the rotation is the one
  // PlaceMap set.
  map->mesh = platform::MakePlaneMesh(s.size());
  map->materials.front()->SetMainTexture(ShadeMapTexture(s));
  map->node()->SetPosition(s.centre() + platform::Vec3(0.f, 0.004f, 0.f));
  // The seat's shade belongs to one study, so it is worked out again for the new one, with the
  // seat brought inside its bounds.
  MoveSeat(_seat);
}

void ProductTimeViewController::MoveSeat(const platform::Vec2& seat) {
  // Without a study the seat is stored as given; ShowStudy passes it through here again, and it is
  // clamped then.
  _seat = seat;
  if (ShadeStudy* study = study_.get()) {
    const ShadeStudy& s = *study;
    // Kept on the terrace, in the middle of a cell's edge at the farthest.
    const float half = s.cell * 0.5f;
    // Here x runs to both sides of the middle and y from 0 outward. For a study of 4 by 3 m with
    // 0.1 m cells, x stays within -1.95 and 1.95, and y within 0.05 and 2.95.
    _seat.x = std::clamp(_seat.x, -s.size().x * 0.5f + half, s.size().x * 0.5f - half);
    _seat.y = std::clamp(_seat.y, half, s.size().y - half);
    study->ShadeSeat(_seat);
  }
  if (_seatText && study_.p && localization_)
    _seatText->SetText(ShadeSeatSentence(*study_.p, *localization_));
}

void ProductTimeViewController::DragSeat(const platform::Vec2& screen) {
  const ShadeStudy* study = study_.get();
  if (!study || !camera_) return;
  const platform::Ray ray = camera_->ScreenPointToRay(screen);
  const float groundY = study->origin.y;
  if (std::abs(ray.direction.y) < 1e-5f) return;
  // Meets the finger's ray with the horizontal plane at the study's height. From 1.5 m above it
  // with a direction y of -0.5, t is 3. Rays almost level are dropped above, as the division would
  // blow up. A point beyond the terrace is pulled to its edge by MoveSeat.
  const float t = (groundY - ray.origin.y) / ray.direction.y;
  if (t <= 0.f) return;  // the ground is not under the finger
  MoveSeat(study->SeatOf(ray.origin + ray.direction * t));
}

// The handle stands where the seat is seen: the camera's pixel of it taken into the handle's
// parent rectangle, whatever part of the screen that covers.
void ProductTimeViewController::ShowSeat() {
  if (!_seatMarker || !shadeShown_) return;
  platform::Node* marker = _seatMarker->node();
  auto* rect = marker->GetComponent<platform::RectTransform>();
  const ShadeStudy* study = study_.get();
  const platform::Node* canvasNode = marker;
  while (canvasNode && !(canvasNode->GetComponent<platform::Canvas>() &&
                         canvasNode->GetComponent<platform::Canvas>()->isRootCanvas()))
    canvasNode = canvasNode->parent();
  platform::UiBox parentRect;
  platform::UiTransform toCanvas;
  // The order of the tests matters: each pointer is checked before it is dereferenced further
  // along. The layout call also fills parentRect and toCanvas, which are used below when seen is
  // true.
  bool seen = study && camera_ && rect && canvasNode && marker->parent() &&
              platform::ResolveUiLayout(*marker->parent(), parentRect, toCanvas);
  platform::Vec3 pixel(0.f);
  if (seen) {
    pixel = camera_->WorldToScreenPoint(study->WorldOf(_seat));
    // A point behind the camera also projects to a pixel, so the depth decides whether the handle
    // shows.
    seen = pixel.z > 0.f;
  }
  if (marker->activeSelf() != seen) marker->SetActive(seen);
  if (!seen) return;
  const float k = canvasNode->GetComponent<platform::Canvas>()->scaleFactor();
  // Undoes the canvas scale, then the parent's offset and scale. With k 2, offset 100 and scale 1,
  // pixel 600 becomes 200; with the parent's left edge at -150 the position is 350. It is measured
  // from the parent's minimum corner, so the handle has to be anchored there.
  const platform::Vec2 local = (platform::Vec2(pixel.x, pixel.y) / k - toCanvas.offset) / toCanvas.scale;
  rect->SetAnchoredPosition(local - parentRect.min);
}

void ProductTimeViewController::ShowTimeTitle() {
  if (!timeRow_) return;
  // Remembers which title is showing, for the comparison in Update. Without daylight or a sun-down
  // term it stays false and the ordinary title is used.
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

// Builds the whole date from the three fields each time, so year, day and minute must all be set
// before either row is configured; OnWillAppear sees to that.
void ProductTimeViewController::UpdateDate() {
  if (!_sceneTime) return;
  _sceneTime->sceneTime = SceneTimeSliders::SceneTimeOf(year_, static_cast<int>(std::lround(_dayOfYear)),
                                                        static_cast<int>(std::lround(_minuteOfDay)));
}

}  // namespace parvel
