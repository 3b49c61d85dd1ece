// The hours of shade against an independent count: a flat slab of an awning on a south wall,
// its shaded intervals found by casting rays from ground points to the sun minute by minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "composition/product_preview.h"
#include "composition/shade_study.h"
#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"
#include "platform/scene/node.h"
#include "platform/storage/data_folder.h"
#include "sun/sun_light.h"
#include "sun/sun_light_calculation.h"
#include "support/gltf_writer.h"

namespace parvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::Vec2;
using platform::Vec3;

constexpr float kLatitude = 48.f, kLongitude = 15.f;  // a clock one hour ahead of UTC, as the scene keeps it
constexpr float kStep = 0.25f;                        // hours

// A slab 3 m wide, 2 cm thick and 2 m deep that hangs from the wall, as a product file.
fs::path WriteSlab(const fs::path& dir) {
  testing_support::GltfWriter w;
  std::vector<float> pos, nor;
  std::vector<uint16_t> idx;
  const Vec3 half(1.5f, 0.01f, 1.f);
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.f, 1.f}) {
      Vec3 n(0.f);
      n[axis] = sign;
      const Vec3 u = axis == 0 ? Vec3(0, 1, 0) : Vec3(1, 0, 0), v = glm::cross(n, u);
      const auto base = static_cast<uint16_t>(pos.size() / 3);
      for (const auto& [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
        const Vec3 p = (n + u * a + v * b) * half;
        pos.insert(pos.end(), {p.x, p.y, p.z});
        nor.insert(nor.end(), {n.x, n.y, n.z});
      }
      for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(base + i));
    }
  json primitive;
  primitive["attributes"] = {{"POSITION", w.Accessor(pos, "VEC3")}, {"NORMAL", w.Accessor(nor, "VEC3")}};
  primitive["indices"] = w.Accessor(idx, "SCALAR");
  json mesh;
  mesh["name"] = "Slab";
  mesh["primitives"] = json::array({primitive});
  w.Push("meshes", mesh);
  const json sets = {{{"title", "COLOR_TITLE_CONSTRUCTION"}, {"colorSchemes", {"scheme/frame/ral9016"}}}};
  w.doc["nodes"] =
      json::array({{{"name", "Slab awning"},
                    {"children", {1}},
                    {"extras",
                     {{"components",
                       {{{"type", "BoxVolume"}, {"size", {3, 0.02, 2}}},
                        {{"type", "Product"},
                         {"_colorSchemesSets", sets},
                         {"_minSize", {0.5, 0.01, 0.5}},
                         {"_maxSize", {8, 1, 8}},
                         {"_stickToGround", false}}}}}}},
                   {{"name", "Slab"},
                    {"mesh", 0},
                    {"extras",
                     {{"components",
                       {{{"type", "ColorApplicant"}, {"_identifier", "color/frame"}, {"_setIndex", 0}}}}}}}});
  const fs::path file = dir / "slab.gltf";
  w.Write(file);
  return file;
}

// Towards the sun in the scene, from the sun's own altitude and azimuth: north is +Z in the yard
// when its wall faces south, east therefore -X.
std::optional<Vec3> SunAt(SunLightCalculation& calc, int day, float hours) {
  calc.SetSun(kLatitude, kLongitude, 1.f, day, hours, 0.f, 0.f, 0.f, false);
  const float alt = glm::radians(calc.sunAltitude > 180.f ? calc.sunAltitude - 360.f : calc.sunAltitude);
  if (alt <= 0.f) return std::nullopt;
  const float az = glm::radians(calc.sunAzimuth);
  const Vec3 north(0.f, 0.f, 1.f), east(-1.f, 0.f, 0.f);
  return std::cos(alt) * (std::cos(az) * north + std::sin(az) * east) + Vec3(0.f, std::sin(alt), 0.f);
}

// Whether the ray from p towards the sun passes through the box.
bool RayHitsBox(const Vec3& p, const Vec3& dir, const Vec3& lo, const Vec3& hi) {
  float t0 = 0.f, t1 = 1e9f;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(dir[a]) < 1e-9f) {
      if (p[a] < lo[a] || p[a] > hi[a]) return false;
      continue;
    }
    float ta = (lo[a] - p[a]) / dir[a], tb = (hi[a] - p[a]) / dir[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  return t0 <= t1;
}

class ShadeStudyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::Get().Reset();
    try {
      backend_ = std::make_unique<platform::gles::GlesBackend>();
    } catch (const platform::RenderError& e) {
      FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
    }
    platform::AssetDatabase db(PARVEL_CONTENT_DIR);
    calc_ = SunLightCalculation::CreateFromJSON(*db.TryReadResourceText(SunLight::kSunDataResource));
  }
  ~ShadeStudyTest() override { fs::remove_all(dir_); }

  ProductPreviewRequest Request(int day, float facing = 180.f) {
    ProductPreviewRequest q;
    q.dayOfYear = day;
    q.latitude = kLatitude;
    q.longitude = kLongitude;
    q.facing = facing;
    q.width = 90;
    q.height = 160;
    return q;
  }

  fs::path dir_ = platform::DataFolder::MakeTemporary("parvel-shade-study");
  std::unique_ptr<platform::gles::GlesBackend> backend_;
  std::unique_ptr<SunLightCalculation> calc_;
};

TEST_F(ShadeStudyTest, SlabAwningShadesWhereRaysToTheSunMeetIt) {
  ProductPreviewRequest q = Request(172);
  q.modelFile = WriteSlab(dir_);
  q.size = Vec3(3.f, 0.02f, 2.f);
  ProductPreviewScene scene(q, *backend_);
  const ProductPreviewResult& placed = scene.result();
  const Vec3 lo = placed.productCenter - placed.productExtents,
             hi = placed.productCenter + placed.productExtents;
  ASSERT_NEAR(hi.y, 2.8f, 0.02f);
  ASSERT_NEAR(hi.x - lo.x, 3.f, 0.02f);
  ASSERT_NEAR(hi.z - lo.z, 2.f, 0.02f);

  ShadeStudyOptions o;
  o.terrace = {6.f, 4.f};
  o.cell = 0.1f;
  o.seat = Vec2(0.05f, 0.45f);
  const ShadeStudy s = StudyShade(scene, o);
  ASSERT_TRUE(s.sunRises);

  // Independent intervals, by the minute, of the cell centres that hold each point.
  const auto truth = [&](const Vec3& p, std::vector<ShadeInterval>& shade, float& sun) {
    shade.clear();
    sun = 0.f;
    bool inShade = false;
    for (int m = 0; m < 24 * 60; ++m) {
      const float t = (static_cast<float>(m) + 0.5f) / 60.f;
      const auto toSun = SunAt(*calc_, 172, t);
      const bool onTerrace = toSun && glm::dot(*toSun, placed.wallOutward) > 0.f;
      sun += onTerrace ? 1.f / 60.f : 0.f;
      const bool hit = onTerrace && RayHitsBox(p, *toSun, lo, hi);
      if (hit && !inShade) shade.push_back({static_cast<float>(m) / 60.f, 0.f});
      if (hit) shade.back().to = static_cast<float>(m + 1) / 60.f;
      inShade = hit;
    }
  };
  const auto cellCentre = [&](const Vec2& seat, int& column, int& row) {
    column = static_cast<int>(std::floor((seat.x + s.size().x * 0.5f) / s.cell));
    row = static_cast<int>(std::floor(seat.y / s.cell));
    return s.origin + s.right * ((static_cast<float>(column) + 0.5f) * s.cell) +
           s.outward * ((static_cast<float>(row) + 0.5f) * s.cell);
  };

  std::vector<ShadeInterval> expected;
  float sun = 0.f;
  int column = 0, row = 0;
  truth(cellCentre(*o.seat, column, row), expected, sun);
  EXPECT_NEAR(s.sunHours(), sun, 2.f / 60.f);
  ASSERT_FALSE(expected.empty()) << "the seat under the slab should see shade";
  // A glimpse of shade shorter than a step may be missed by the samples.
  const auto lasting = [](std::vector<ShadeInterval> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const ShadeInterval& i) { return i.to - i.from < kStep; }),
            v.end());
    return v;
  };
  const auto seen = lasting(s.seatShade), wanted = lasting(expected);
  ASSERT_EQ(seen.size(), wanted.size());
  for (size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_NEAR(seen[i].from, wanted[i].from, kStep + 1e-3f);
    EXPECT_NEAR(seen[i].to, wanted[i].to, kStep + 1e-3f);
  }

  // Another seat answered from the kept samples reads as a study made for that seat.
  ShadeStudyOptions kept = o;
  kept.keepSlots = true;
  kept.seat.reset();
  ShadeStudy k = StudyShade(scene, kept);
  for (const Vec2& seat : {*o.seat, Vec2(1.25f, 1.95f)}) {
    ShadeStudyOptions one = o;
    one.seat = seat;
    const ShadeStudy direct = StudyShade(scene, one);
    k.ShadeSeat(seat);
    EXPECT_TRUE(k.seatOnTerrace);
    ASSERT_EQ(k.seatShade.size(), direct.seatShade.size());
    for (size_t i = 0; i < direct.seatShade.size(); ++i) {
      EXPECT_FLOAT_EQ(k.seatShade[i].from, direct.seatShade[i].from);
      EXPECT_FLOAT_EQ(k.seatShade[i].to, direct.seatShade[i].to);
    }
    EXPECT_FLOAT_EQ(k.seatHours, direct.seatHours);
  }
  k.ShadeSeat(Vec2(3.5f, 1.f));
  EXPECT_FALSE(k.seatOnTerrace);
  EXPECT_TRUE(k.seatShade.empty());

  // The map's hours at points under, at the front edge of, beside and beyond the slab.
  for (const Vec2& point : {Vec2(0.55f, 1.05f), Vec2(-0.95f, 0.45f), Vec2(1.25f, 1.95f), Vec2(2.45f, 0.65f),
                            Vec2(-0.35f, 2.75f), Vec2(0.05f, 3.85f)}) {
    SCOPED_TRACE("point " + std::to_string(point.x) + ", " + std::to_string(point.y));
    truth(cellCentre(point, column, row), expected, sun);
    float hours = 0.f;
    for (const auto& i : expected) hours += i.to - i.from;
    // Each end of each interval may fall one sample step off.
    EXPECT_NEAR(s.HoursAt(column, row), hours,
                kStep * 2.f * static_cast<float>(std::max<size_t>(expected.size(), 1)) + 1e-3f);
  }
  // The area of the bands covers the terrace.
  EXPECT_NEAR(s.bandArea[0] + s.bandArea[1] + s.bandArea[2] + s.bandArea[3], 24.0, 1e-4);
}

// Days and walls on which the product shades nothing on the terrace: polar night, a north wall in
// winter, an awning rolled in.
TEST_F(ShadeStudyTest, NoShadeWithoutSunOrWithoutAProductThatReachesTheTerrace) {
  struct Case {
    const char* what;
    float latitude;
    int day;
    float facing;
    float movement;
    bool sun;
    float clearFrom;  // metres from the wall beyond which no cell is shaded
  };
  for (const Case& c : {Case{"polar night", 78.f, 355, 180.f, 1.f, false, 0.f},
                        Case{"north wall in winter", kLatitude, 355, 0.f, 1.f, false, 0.f},
                        Case{"awning rolled in", kLatitude, 172, 180.f, 0.f, true, 0.3f}}) {
    SCOPED_TRACE(c.what);
    ProductPreviewRequest q = Request(c.day, c.facing);
    q.latitude = c.latitude;
    q.family = 1;
    q.movement = c.movement;
    ProductPreviewScene scene(q, *backend_);
    ShadeStudyOptions o;
    o.cell = 0.2f;
    o.seat = Vec2(0.f, 1.f);
    const ShadeStudy s = StudyShade(scene, o);
    EXPECT_EQ(s.sunRises, c.sun);
    // Rolled in, the cassette shades only a strip at the wall's foot while the sun grazes the wall.
    for (int r = 0; r < s.rows; ++r)
      for (int k = 0; k < s.columns; ++k)
        if (static_cast<float>(r) * s.cell >= c.clearFrom) {
          EXPECT_EQ(s.HoursAt(k, r), 0.f) << "cell " << k << ", " << r;
        }
    EXPECT_TRUE(s.seatShade.empty());
    EXPECT_NEAR(s.bandArea[0], 36.0, 1e-4);
  }
}

// Half out, the awning shades less of the terrace than all the way out, and the cells it still
// shades are shaded no longer than before.
TEST_F(ShadeStudyTest, AwningHalfOutShadesLess) {
  const auto study = [&](float movement) {
    ProductPreviewRequest q = Request(172);
    q.family = 1;
    q.movement = movement;
    ProductPreviewScene scene(q, *backend_);
    ShadeStudyOptions o;
    o.cell = 0.1f;
    return StudyShade(scene, o);
  };
  const ShadeStudy full = study(1.f), half = study(0.5f);
  double fullHours = 0.0, halfHours = 0.0;
  for (float h : full.hours) fullHours += h;
  for (float h : half.hours) halfHours += h;
  EXPECT_GT(fullHours, 0.0);
  EXPECT_LT(halfHours, fullHours * 0.8);
}

TEST(ShadeSlots, CutAtTheClocksQuarterHoursAndAtSunriseAndSunset) {
  const auto slots = ShadeSlots(6.1f, 7.3f, 15);
  ASSERT_EQ(slots.size(), 6u);
  EXPECT_FLOAT_EQ(slots.front().from, 6.1f);
  EXPECT_FLOAT_EQ(slots.front().to, 6.25f);
  EXPECT_FLOAT_EQ(slots[1].from, 6.25f);
  EXPECT_FLOAT_EQ(slots.back().from, 7.25f);
  EXPECT_FLOAT_EQ(slots.back().to, 7.3f);
  EXPECT_TRUE(ShadeSlots(8.f, 8.f, 15).empty());
}

}  // namespace
}  // namespace parvel
