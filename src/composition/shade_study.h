#pragma once
// Hours of the product's shade over a day: the ground in front of the product cut into square
// cells, each looked up in the picture's own shadow map at regular clock times while the sun
// shines on the terrace, and the time each cell spends in the shade added up.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "composition/product_preview.h"
#include "platform/math/math.h"

namespace platform {
struct Texture;
}

namespace parvel {

class ProductPreviewScene;

struct ShadeStudyOptions {
  platform::Vec2 terrace{6.f, 6.f};  // metres across the wall (centred on the product) and out from it
  float cell = 0.05f;                // metres
  int stepMinutes = 15;
  // Metres to the right of the product's middle (as seen facing the wall) and out from the wall.
  std::optional<platform::Vec2> seat;
};

// From `from` to `to`, clock hours of the day.
struct ShadeInterval {
  float from = 0.f;
  float to = 0.f;
};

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

  float sunHours() const { return sunRises ? sunset - sunrise : 0.f; }
  float HoursAt(int column, int row) const {
    return hours[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
  // The band (0..3) of a number of hours; none (-1) for no shade at all.
  static int BandOf(float hours);
  // The world centre of the terrace, and its size.
  platform::Vec3 centre() const;
  platform::Vec2 size() const;
};

// The clock times at which the sun is sampled: a step's slots cut at the clock's multiples of
// the step and at sunrise and sunset, each sample in the middle of its slot.
struct ShadeSlot {
  float from = 0.f, to = 0.f;
  float middle() const { return (from + to) * 0.5f; }
};
std::vector<ShadeSlot> ShadeSlots(float sunrise, float sunset, int stepMinutes);

// The study of the scene's day (its sun is left at the last sample). Throws std::invalid_argument
// for a terrace, cell or step that makes no grid, or a seat off the terrace.
ShadeStudy StudyShade(ProductPreviewScene& scene, const ShadeStudyOptions& options);

// The study's cells coloured by band (cells without shade left clear), laid out for
// ProductPreviewScene::ShowOnGround.
std::shared_ptr<platform::Texture> ShadeMapTexture(const ShadeStudy& study);

// The colour of a band, as the map and its legend draw it.
platform::Vec4 ShadeBandColor(int band);

}  // namespace parvel
