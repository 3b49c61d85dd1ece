#pragma once
// Hours of the product's shade over a day: the ground in front of the product cut into square
// cells, each looked up in the picture's own shadow map at regular clock times while the sun
// shines on the terrace, and the time each cell spends in the shade added up.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/shadow_grid.h"

namespace platform {
class Localization;
struct Texture;
}  // namespace platform

namespace parvel {

// What the study needs of a scene: its sun moved through the day and its shadow map read.
class ShadeScene {
 public:
  virtual ~ShadeScene() = default;
  // Moves the sun to a clock time of the studied day; its altitude in degrees (negative below
  // the horizon).
  virtual float SetTimeOfDay(float hours) = 0;
  // Towards the sun (a unit vector).
  virtual platform::Vec3 SunDirection() const = 0;
  // The grid's cells in the product's shadow, from the shadow map the picture is drawn with.
  virtual platform::ShadowGridShade ShadeOfGrid(const platform::ShadowGrid& grid) = 0;
};

// The wall the product stands on: the point of its face at ground level below the product's
// middle, the direction its face looks (level), and along it to the right as seen from in front.
struct ShadeWall {
  platform::Vec3 foot{0.f};
  platform::Vec3 outward{0.f, 0.f, -1.f};
  platform::Vec3 right{1.f, 0.f, 0.f};
};

struct ShadeStudyOptions {
  platform::Vec2 terrace{6.f, 6.f};  // metres across the wall (centred on the product) and out from it
  float cell = 0.05f;                // metres
  int stepMinutes = 15;
  // Metres to the right of the product's middle (as seen facing the wall) and out from the wall.
  std::optional<platform::Vec2> seat;
  bool keepSlots = false;
};

// From `from` to `to`, clock hours of the day.
struct ShadeInterval {
  float from = 0.f;
  float to = 0.f;
};

// The clock times at which the sun is sampled: a step's slots cut at the clock's multiples of
// the step and at sunrise and sunset, each sample in the middle of its slot.
struct ShadeSlot {
  float from = 0.f, to = 0.f;
  float middle() const { return (from + to) * 0.5f; }
};
std::vector<ShadeSlot> ShadeSlots(float sunrise, float sunset, int stepMinutes);

struct ShadeStudy {
  static constexpr std::array<float, 3> kBandLimits{2.f, 4.f, 6.f};  // hours: < 2, 2-4, 4-6, >= 6

  // When the sun shines on the terrace (above the horizon, in front of the wall): clock hours.
  bool sunRises = false;
  float sunrise = 0.f, sunset = 0.f;
  int columns = 0, rows = 0;  // cells across the wall, out from it
  float cell = 0.05f;
  // Hours in shade per cell, row after row; row 0 along the wall, column 0 on the left as seen
  // facing the wall.
  std::vector<float> hours;
  platform::Vec3 origin{0.f};  // the ground corner of cell (0, 0)
  platform::Vec3 right{1.f, 0.f, 0.f}, outward{0.f, 0.f, -1.f};
  std::array<double, 4> bandArea{};  // m², in the order of the bands
  bool seatOnTerrace = false;
  std::vector<ShadeInterval> seatShade;
  float seatHours = 0.f;
  // With ShadeStudyOptions::keepSlots: the sampled slots and each one's shade of the cells, so
  // that another seat is answered without sampling the day again.
  std::vector<ShadeSlot> slots;
  std::vector<platform::ShadowGridShade> slotShade;

  float sunHours() const { return sunRises ? sunset - sunrise : 0.f; }
  float HoursAt(int column, int row) const {
    return hours[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
  // The band (0..3) of a number of hours; none (-1) for no shade at all.
  static int BandOf(float hours);
  // The world centre of the terrace, and its size.
  platform::Vec3 centre() const;
  platform::Vec2 size() const;
  // The cell under a seat (metres right of the product's middle, out from the wall); -1 off the
  // terrace.
  int CellOf(const platform::Vec2& seat) const;
  // A world point on the ground in seat coordinates, and back.
  platform::Vec2 SeatOf(const platform::Vec3& world) const;
  platform::Vec3 WorldOf(const platform::Vec2& seat) const;
  // The seat's shade from the kept slots (empty without them).
  void ShadeSeat(const platform::Vec2& seat);
};

// The first and last moment of the day with the sun on the terrace (above the horizon and in
// front of the wall), to a few seconds. False when it never is.
bool FindSunOnTerrace(ShadeScene& scene, const ShadeWall& wall, float& sunrise, float& sunset);

// The study of the scene's day (its sun is left at the last sample). Throws std::invalid_argument
// for a terrace, cell or step that makes no grid, or a seat off the terrace.
ShadeStudy StudyShade(ShadeScene& scene, const ShadeWall& wall, const ShadeStudyOptions& options);

// "09:15"; "4 h 45 min", "3 h", "40 min".
std::string ShadeClock(float hours);
std::string ShadeDuration(float hours);
// The seat's read-out in the localization's language.
std::string ShadeSeatSentence(const ShadeStudy& study, const platform::Localization& loc);
// A band's name as the legend shows it: "< 2 h", "2–4 h", "4–6 h", "≥ 6 h".
const char* ShadeBandName(int band);

// The study's cells coloured by band (cells without shade left clear), laid out for
// ProductPreviewScene::ShowOnGround.
std::shared_ptr<platform::Texture> ShadeMapTexture(const ShadeStudy& study);

// The colour of a band, as the map and its legend draw it.
platform::Vec4 ShadeBandColor(int band);

}  // namespace parvel
