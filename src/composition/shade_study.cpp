#include "composition/shade_study.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/render/shadow_grid.h"
#include "platform/render/texture.h"

namespace parvel {

using platform::Vec3;

namespace {

// Whether the sun shines on the terrace: above the horizon and in front of the wall. Behind it,
// the house shades the terrace and the product can add nothing (the picture draws no shadow of
// the house, so its map would show the product's shadow where there is none).
bool SunOnTerrace(ProductPreviewScene& scene, float hours) {
  return scene.SetTimeOfDay(hours) > 0.f && glm::dot(scene.SunDirection(), scene.result().wallOutward) > 0.f;
}

// The first and last moment of the day with the sun on the terrace, to a few seconds: a scan by
// minutes, each crossing narrowed by halving.
bool FindSunUp(ProductPreviewScene& scene, float& sunrise, float& sunset) {
  constexpr int kScan = 24 * 60;
  const auto up = [&](float hours) { return SunOnTerrace(scene, hours); };
  const auto crossing = [&](float lo, float hi, bool loUp) {
    for (int i = 0; i < 20; ++i) {
      const float mid = (lo + hi) * 0.5f;
      (up(mid) == loUp ? lo : hi) = mid;
    }
    return (lo + hi) * 0.5f;
  };
  int first = -1, last = -1;
  for (int i = 0; i <= kScan; ++i)
    if (up(static_cast<float>(i) / 60.f)) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return false;
  sunrise = first == 0
                ? 0.f
                : crossing(static_cast<float>(first - 1) / 60.f, static_cast<float>(first) / 60.f, false);
  sunset = last == kScan
               ? 24.f
               : crossing(static_cast<float>(last) / 60.f, static_cast<float>(last + 1) / 60.f, true);
  return sunset > sunrise;
}

}  // namespace

int ShadeStudy::BandOf(float hours) {
  if (hours <= 0.f) return -1;
  int band = 0;
  while (band < static_cast<int>(kBandLimits.size()) &&
         hours >= kBandLimits[static_cast<size_t>(band)] - 1e-4f)
    ++band;
  return band;
}

Vec3 ShadeStudy::centre() const {
  return origin + right * (static_cast<float>(columns) * cell * 0.5f) +
         outward * (static_cast<float>(rows) * cell * 0.5f);
}

platform::Vec2 ShadeStudy::size() const {
  return platform::Vec2(static_cast<float>(columns) * cell, static_cast<float>(rows) * cell);
}

std::vector<ShadeSlot> ShadeSlots(float sunrise, float sunset, int stepMinutes) {
  std::vector<ShadeSlot> slots;
  if (stepMinutes <= 0 || sunset <= sunrise) return slots;
  const float step = static_cast<float>(stepMinutes) / 60.f;
  float from = sunrise;
  for (int k = static_cast<int>(std::floor(sunrise / step)) + 1; from < sunset; ++k) {
    const float to = std::min(static_cast<float>(k) * step, sunset);
    if (to - from > 1e-5f) slots.push_back({from, to});
    from = std::max(from, to);
  }
  return slots;
}

ShadeStudy StudyShade(ProductPreviewScene& scene, const ShadeStudyOptions& o) {
  if (!(o.cell >= 0.005f) || !(o.terrace.x >= o.cell) || !(o.terrace.y >= o.cell))
    throw std::invalid_argument(fmt::format("a terrace of {:g} x {:g} m cannot be cut into cells of {:g} m",
                                            o.terrace.x, o.terrace.y, o.cell));
  if (o.stepMinutes < 1 || o.stepMinutes > 60)
    throw std::invalid_argument(fmt::format("a step of {} minutes is outside 1 to 60", o.stepMinutes));
  ShadeStudy s;
  s.cell = o.cell;
  s.columns = static_cast<int>(std::lround(o.terrace.x / o.cell));
  s.rows = static_cast<int>(std::lround(o.terrace.y / o.cell));
  constexpr int kMaxCells = 4096;
  if (s.columns > kMaxCells || s.rows > kMaxCells)
    throw std::invalid_argument(
        fmt::format("{} x {} cells is more than {} a side: take larger cells", s.columns, s.rows, kMaxCells));
  const ProductPreviewResult& placed = scene.result();
  s.right = placed.wallRight;
  s.outward = placed.wallOutward;
  s.origin = placed.wallFoot - s.right * (static_cast<float>(s.columns) * o.cell * 0.5f);
  s.hours.assign(static_cast<size_t>(s.columns) * static_cast<size_t>(s.rows), 0.f);

  int seatCell = -1;
  if (o.seat) {
    const int c =
        static_cast<int>(std::floor((o.seat->x + static_cast<float>(s.columns) * o.cell * 0.5f) / o.cell));
    const int r = static_cast<int>(std::floor(o.seat->y / o.cell));
    if (c < 0 || c >= s.columns || r < 0 || r >= s.rows)
      throw std::invalid_argument(fmt::format(
          "the seat at {:g}, {:g} m is off the terrace ({:g} m either side of the product, {:g} m out)",
          o.seat->x, o.seat->y, static_cast<float>(s.columns) * o.cell * 0.5f,
          static_cast<float>(s.rows) * o.cell));
    seatCell = r * s.columns + c;
    s.seatOnTerrace = true;
  }

  s.sunRises = FindSunUp(scene, s.sunrise, s.sunset);
  platform::ShadowGrid grid;
  grid.origin = s.origin;
  grid.stepU = s.right * o.cell;
  grid.stepV = s.outward * o.cell;
  grid.normal = platform::math::kUp;
  grid.columns = s.columns;
  grid.rows = s.rows;
  for (const ShadeSlot& slot :
       s.sunRises ? ShadeSlots(s.sunrise, s.sunset, o.stepMinutes) : std::vector<ShadeSlot>{}) {
    if (!SunOnTerrace(scene, slot.middle())) continue;
    const platform::ShadowGridShade shade = scene.ShadeOfGrid(grid);
    const float length = slot.to - slot.from;
    for (size_t i = 0; i < shade.size() && i < s.hours.size(); ++i)
      if (shade[i]) s.hours[i] += length;
    if (seatCell >= 0 && shade[static_cast<size_t>(seatCell)]) {
      if (!s.seatShade.empty() && std::abs(s.seatShade.back().to - slot.from) < 1e-4f)
        s.seatShade.back().to = slot.to;
      else
        s.seatShade.push_back({slot.from, slot.to});
      s.seatHours += length;
    }
  }
  const double cellArea = static_cast<double>(o.cell) * static_cast<double>(o.cell);
  for (float h : s.hours) s.bandArea[static_cast<size_t>(std::max(ShadeStudy::BandOf(h), 0))] += cellArea;
  return s;
}

platform::Vec4 ShadeBandColor(int band) {
  // Pale to deep blue: more hours of shade read as cooler and darker.
  static const platform::Vec4 kColors[] = {{0.62f, 0.85f, 1.00f, 0.45f},
                                           {0.30f, 0.62f, 0.95f, 0.55f},
                                           {0.12f, 0.35f, 0.85f, 0.65f},
                                           {0.10f, 0.12f, 0.55f, 0.75f}};
  return kColors[std::clamp(band, 0, 3)];
}

std::shared_ptr<platform::Texture> ShadeMapTexture(const ShadeStudy& s) {
  // The ground picture's columns run against `right` and its top row lies along the wall.
  auto t = std::make_shared<platform::Texture>();
  t->name = "Shade map";
  t->width = s.columns;
  t->height = s.rows;
  t->SetWrap(platform::TextureWrap::Clamp);
  t->smooth = false;
  t->rgba.assign(static_cast<size_t>(s.columns) * static_cast<size_t>(s.rows) * 4, 0);
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c) {
      const int band = ShadeStudy::BandOf(s.HoursAt(c, r));
      if (band < 0) continue;
      const platform::Vec4 color = ShadeBandColor(band);
      uint8_t* px = &t->rgba[(static_cast<size_t>(r) * static_cast<size_t>(s.columns) +
                              static_cast<size_t>(s.columns - 1 - c)) *
                             4];
      for (int k = 0; k < 4; ++k)
        px[k] = static_cast<uint8_t>(std::lround(std::clamp(color[k], 0.f, 1.f) * 255.f));
    }
  return t;
}

}  // namespace parvel
