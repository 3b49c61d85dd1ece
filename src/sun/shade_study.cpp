/*
 * Adds up how long each ground cell in front of the wall lies in the product's shadow during one
 * day. StudyShade checks the options, lays out the grid, has FindSunOnTerrace bracket the sunlit
 * part of the day, cuts it with ShadeSlots and samples the shadow grid once per slot. The scene's
 * sun is shared state: it has to be moved to a slot's time before the grid is read. The resulting
 * ShadeStudy feeds the map texture and the seat sentence, and can answer for another seat if its
 * slots were kept.
 */
#include "sun/shade_study.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/render/shadow_grid.h"
#include "platform/render/texture.h"
#include "platform/services/localization.h"

namespace parvel {

using platform::Vec3;

namespace {

// Whether the sun shines on the terrace: above the horizon and in front of the wall. Behind it,
// the house shades the terrace and the product can add nothing (the picture draws no shadow of
// the house, so its map would show the product's shadow where there is none).
bool SunOnTerrace(ShadeScene& scene, const ShadeWall& wall, float hours) {
  // SetTimeOfDay has to run before SunDirection is read, and && guarantees that order. The call
  // leaves the sun at `hours`, which StudyShade relies on for the shadow lookup that follows.
  return scene.SetTimeOfDay(hours) > 0.f && glm::dot(scene.SunDirection(), wall.outward) > 0.f;
}

}  // namespace

// A scan by minutes, each crossing narrowed by halving.
bool FindSunOnTerrace(ShadeScene& scene, const ShadeWall& wall, float& sunrise, float& sunset) {
  constexpr int kScan = 24 * 60;
  const auto up = [&](float hours) { return SunOnTerrace(scene, wall, hours); };
  const auto crossing = [&](float lo, float hi, bool loUp) {
    // Keeps lo on the side where the answer equals loUp, so the change stays between lo and hi
    // while the one-minute bracket shrinks.
    for (int i = 0; i < 20; ++i) {
      const float mid = (lo + hi) * 0.5f;
      (up(mid) == loUp ? lo : hi) = mid;
    }
    return (lo + hi) * 0.5f;
  };
  int first = -1, last = -1;
  // Only the first and last sunlit minute are kept, so a gap between them, as when the sun passes
  // behind the wall at midday, stays inside the range; StudyShade leaves such slots out with its
  // own test.
  for (int i = 0; i <= kScan; ++i)
    if (up(static_cast<float>(i) / 60.f)) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return false;
  // With the sun already up at 00:00 there is no earlier minute to search from, so the range
  // starts at 0; likewise it ends at 24.
  sunrise = first == 0
                ? 0.f
                : crossing(static_cast<float>(first - 1) / 60.f, static_cast<float>(first) / 60.f, false);
  sunset = last == kScan
               ? 24.f
               : crossing(static_cast<float>(last) / 60.f, static_cast<float>(last + 1) / 60.f, true);
  return sunset > sunrise;
}

int ShadeStudy::BandOf(float hours) {
  if (hours <= 0.f) return -1;
  int band = 0;
  // The tolerance makes up for rounding in summed slot lengths: a total of 1.99995 still counts as
  // 2 h and gives band 1. 5 h passes the limits 2 and 4 and gives band 2.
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

int ShadeStudy::CellOf(const platform::Vec2& seat) const {
  // Shifts x so that the left edge is 0. With 120 columns of 0.05 m, a seat at (1.02, 1.02) falls
  // in column 80 and row 20, index 20 * 120 + 80 = 2480.
  const float c = std::floor((seat.x + static_cast<float>(columns) * cell * 0.5f) / cell);
  const float r = std::floor(seat.y / cell);
  // The negated range test also turns NaN into -1; the far edges are exclusive.
  if (!(c >= 0.f && c < static_cast<float>(columns) && r >= 0.f && r < static_cast<float>(rows))) return -1;
  return static_cast<int>(r) * columns + static_cast<int>(c);
}

platform::Vec2 ShadeStudy::SeatOf(const Vec3& world) const {
  const Vec3 d = world - origin;
  return platform::Vec2(glm::dot(d, right) - size().x * 0.5f, glm::dot(d, outward));
}

Vec3 ShadeStudy::WorldOf(const platform::Vec2& seat) const {
  return origin + right * (seat.x + size().x * 0.5f) + outward * seat.y;
}

// Rebuilds the seat results from slots and slotShade, which StudyShade fills only with keepSlots.
// A seat off the terrace clears the results and sets seatOnTerrace to false instead of throwing.
void ShadeStudy::ShadeSeat(const platform::Vec2& seat) {
  seatShade.clear();
  seatHours = 0.f;
  const int at = CellOf(seat);
  seatOnTerrace = at >= 0;
  if (at < 0) return;
  for (size_t k = 0; k < slots.size() && k < slotShade.size(); ++k) {
    const ShadeSlot& slot = slots[k];
    if (static_cast<size_t>(at) >= slotShade[k].size() || !slotShade[k][static_cast<size_t>(at)]) continue;
    // Shaded slots that touch are joined: 10:00 to 10:15 and 10:15 to 10:30 become one interval,
    // while a sunlit slot in between starts a new one.
    if (!seatShade.empty() && std::abs(seatShade.back().to - slot.from) < 1e-4f)
      seatShade.back().to = slot.to;
    else
      seatShade.push_back({slot.from, slot.to});
    seatHours += slot.to - slot.from;
  }
}

std::vector<ShadeSlot> ShadeSlots(float sunrise, float sunset, int stepMinutes) {
  std::vector<ShadeSlot> slots;
  if (stepMinutes <= 0 || sunset <= sunrise) return slots;
  const float step = static_cast<float>(stepMinutes) / 60.f;
  float from = sunrise;
  // k is the first clock multiple after sunrise. With sunrise 5.9 and a 15 minute step,
  // floor(23.6) + 1 = 24 gives the slot 5.9 to 6.0, then 6.0 to 6.25, and the last one ends at
  // sunset.
  for (int k = static_cast<int>(std::floor(sunrise / step)) + 1; from < sunset; ++k) {
    const float to = std::min(static_cast<float>(k) * step, sunset);
    if (to - from > 1e-5f) slots.push_back({from, to});
    from = std::max(from, to);
  }
  return slots;
}

ShadeStudy StudyShade(ShadeScene& scene, const ShadeWall& wall, const ShadeStudyOptions& o) {
  // The negated comparisons also reject NaN, and at least one cell has to fit each way so that
  // neither count rounds to 0.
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
  s.right = wall.right;
  s.outward = wall.outward;
  s.origin = wall.foot - s.right * (static_cast<float>(s.columns) * o.cell * 0.5f);
  s.hours.assign(static_cast<size_t>(s.columns) * static_cast<size_t>(s.rows), 0.f);

  int seatCell = -1;
  if (o.seat) {
    seatCell = s.CellOf(*o.seat);
    if (seatCell < 0)
      throw std::invalid_argument(fmt::format(
          "the seat at {:g}, {:g} m is off the terrace ({:g} m either side of the product, {:g} m out)",
          o.seat->x, o.seat->y, static_cast<float>(s.columns) * o.cell * 0.5f,
          static_cast<float>(s.rows) * o.cell));
    s.seatOnTerrace = true;
  }

  s.sunRises = FindSunOnTerrace(scene, wall, s.sunrise, s.sunset);
  platform::ShadowGrid grid;
  grid.origin = s.origin;
  grid.stepU = s.right * o.cell;
  grid.stepV = s.outward * o.cell;
  grid.normal = platform::math::kUp;
  grid.columns = s.columns;
  grid.rows = s.rows;
  for (const ShadeSlot& slot :
       s.sunRises ? ShadeSlots(s.sunrise, s.sunset, o.stepMinutes) : std::vector<ShadeSlot>{}) {
    // Also moves the sun to the middle of the slot, which ShadeOfGrid below depends on; this one
    // sample then decides for the whole slot.
    if (!SunOnTerrace(scene, wall, slot.middle())) continue;
    platform::ShadowGridShade shade = scene.ShadeOfGrid(grid);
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
    if (o.keepSlots) {
      // Both lists grow together, so an index means the same slot in each. The move comes after
      // the last read of shade.
      s.slots.push_back(slot);
      s.slotShade.push_back(std::move(shade));
    }
  }
  const double cellArea = static_cast<double>(o.cell) * static_cast<double>(o.cell);
  // Band -1 is counted in band 0, so the four areas add up to the whole grid.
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
      // Mirrors the columns: column 0 goes to the last pixel of its row. Cells without shade keep
      // the zero fill and stay transparent.
      uint8_t* px = &t->rgba[(static_cast<size_t>(r) * static_cast<size_t>(s.columns) +
                              static_cast<size_t>(s.columns - 1 - c)) *
                             4];
      for (int k = 0; k < 4; ++k)
        px[k] = static_cast<uint8_t>(std::lround(std::clamp(color[k], 0.f, 1.f) * 255.f));
    }
  return t;
}

std::string ShadeClock(float hours) {
  // Rounds to whole minutes before splitting, so 9.9999 gives 10:00 and not 09:60.
  const int minutes = static_cast<int>(std::lround(hours * 60.f));
  return fmt::format("{:02}:{:02}", minutes / 60, minutes % 60);
}

std::string ShadeDuration(float hours) {
  const int minutes = static_cast<int>(std::lround(hours * 60.f));
  // Tested first so that 0 reads "0 h" and 180 minutes "3 h"; 285 minutes reach the last line as
  // "4 h 45 min".
  if (minutes % 60 == 0) return fmt::format("{} h", minutes / 60);
  if (minutes < 60) return fmt::format("{} min", minutes);
  return fmt::format("{} h {} min", minutes / 60, minutes % 60);
}

const char* ShadeBandName(int band) {
  static const char* const kNames[] = {"< 2 h", "2–4 h", "4–6 h", "≥ 6 h"};
  return kNames[std::clamp(band, 0, 3)];
}

std::string ShadeSeatSentence(const ShadeStudy& s, const platform::Localization& loc) {
  if (!s.sunRises) return loc.Translate("SHADE_NO_SUN");
  // A study made without a seat also has an empty seatShade, so the sentence has a meaning only
  // once a seat on the terrace was given.
  if (s.seatShade.empty()) return loc.Format("SHADE_SEAT_IN_SUN", {{"sun", ShadeDuration(s.sunHours())}});
  std::string intervals;
  for (size_t i = 0; i < s.seatShade.size(); ++i) {
    if (i > 0) {
      intervals += ' ';
      intervals += loc.Translate("SHADE_SEAT_AND");
      intervals += ' ';
    }
    intervals += loc.Format("SHADE_SEAT_INTERVAL", {{"from", ShadeClock(s.seatShade[i].from)},
                                                    {"to", ShadeClock(s.seatShade[i].to)}});
  }
  return loc.Format("SHADE_SEAT_IN_SHADE", {{"intervals", intervals},
                                            {"shade", ShadeDuration(s.seatHours)},
                                            {"sun", ShadeDuration(s.sunHours())}});
}

}  // namespace parvel
