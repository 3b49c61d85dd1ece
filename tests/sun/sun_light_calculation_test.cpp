/*
 * Checks the sun position calculation and what it does to lights, flare and skybox. The fixture
 * loads the colour tables from the packaged resource, lets the calculation create its three nodes
 * under a detached sun node, and then feeds it inputs through SetSun. Results are read from the
 * calculation's public fields and from the nodes and material it writes to. The later tests need
 * no fixture: they check the static brightness and thickness rules, rounding, and colour lookup
 * from JSON written in the test.
 */
#include "sun/sun_light_calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/content/asset_database.h"
#include "platform/math/math.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/scene/node.h"
#include "sun/sun_types.h"

namespace {

using parvel::SunLightCalculation;
using platform::Vec3;
using platform::Vec4;

// The cases fill this by position, so the order of the fields matters. The defaults let a case
// stop after the time: north 0, clear sky, no azimuth override.
struct Inputs {
  float lat, lon, utc;
  int day;
  float time, north = 0.f;
  float overcast = 0.f, artistic = 0.f;
  bool override = false;
};

void Set(SunLightCalculation& c, const Inputs& i) {
  c.SetSun(i.lat, i.lon, i.utc, i.day, i.time, i.north, i.overcast, i.artistic, i.override);
}

// The calculation with the packaged tables and lights from the packaged templates, detached.
class SunCalculationTest : public ::testing::Test {
 protected:
  // Each creator returns a new node for the caller to attach, or null when it took over an
  // existing child, hence the checks before AddChild. The calculation keeps plain pointers to
  // these nodes, which sun_ owns.
  void SetUp() override {
    parvel::RegisterSunTypes(db_);
    calc_ = SunLightCalculation::CreateFromJSON(db_.ReadResourceText("Quorvane/SunDataResource"));
    settings_.skybox = std::make_shared<platform::Material>();
    if (auto n = calc_->CreateSkyboxLight(Vec3(0.f), 0u, sun_, db_, &settings_)) sun_.AddChild(std::move(n));
    if (auto n = calc_->CreateLensFlare(Vec3(0.f), sun_, db_)) sun_.AddChild(std::move(n));
    if (auto n = calc_->CreateSceneLight(Vec3(0.f), 0xFFu, sun_, db_)) sun_.AddChild(std::move(n));
    // The material is shared with settings_, so the tests can read the thickness SetSun writes
    // through either one.
    calc_->SkyboxMaterial = settings_.skybox;
  }
  // Direction the node's light travels along.
  static Vec3 Forward(const platform::Node* n) { return n->forward(); }

  platform::AssetDatabase db_{PARVEL_CONTENT_DIR};
  platform::RenderSettings settings_;
  platform::Node sun_{"Sun"};
  // Declared last and therefore destroyed first, before the nodes, settings and database it refers
  // to.
  std::unique_ptr<SunLightCalculation> calc_;
};

// The worked examples and a spread of places and seasons against an independent double
// precision evaluation of the same formulas (agreement to a few thousandths of a degree).
TEST_F(SunCalculationTest, WorkedExamples) {
  // Altitudes below the horizon are stored wrapped: -5.98 degrees appears as 354.02.
  struct Case {
    Inputs in;
    float altitude, azimuth;
  } cases[] = {
      {{50.08f, 14.42f, 1.f, 172, 12.f}, 63.35f, 178.01f},
      {{50.08f, 14.42f, 1.f, 172, 21.f}, 354.02f, 318.45f},  // -5.9753 degrees
      {{0.f, 0.f, 0.f, 80, 12.f}, 88.17f, 82.85f},
  };
  for (const auto& c : cases) {
    Set(*calc_, c.in);
    EXPECT_NEAR(calc_->sunAltitude, c.altitude, 0.005f) << c.in.lat << " " << c.in.time;
    EXPECT_NEAR(calc_->sunAzimuth, c.azimuth, 0.005f) << c.in.lat << " " << c.in.time;
  }
  Set(*calc_, cases[0].in);
  // D and hourAngle are in radians, EquationOfTime in hours. For the hour angle, 14.42 degrees
  // east is worth 57.68 minutes; less the 60 of UTC+1 and the 1.58 here, that leaves -3.90
  // minutes, and at a quarter of a degree per minute about -0.97 degrees.
  EXPECT_NEAR(calc_->D / 0.017453292f, 23.44f, 0.005f);
  EXPECT_NEAR(calc_->EquationOfTime * 60.f, -1.58f, 0.005f);
  EXPECT_NEAR(calc_->hourAngle / 0.017453292f, -0.97f, 0.005f);
}

TEST_F(SunCalculationTest, DeclinationExamples) {
  const std::pair<int, float> cases[] = {{172, 23.44f}, {355, -23.44f}, {80, 0.23f}, {1, -23.00f}};
  for (auto [day, degrees] : cases)
    EXPECT_NEAR(calc_->DeclinationOfTheSun(day) * platform::math::kRad2Deg, degrees, 0.005f) << day;
  // WD is the mean daily angle in degrees, 360 / 365.24.
  EXPECT_FLOAT_EQ(calc_->WD, 0.9856533f);
}

// The scene light and the flare lie flat below the horizon while the skybox light points up;
// every light travels away from the sun's azimuth.
TEST_F(SunCalculationTest, PlacesTheThreeLights) {
  Set(*calc_, {50.08f, 14.42f, 1.f, 172, 12.f});
  const float alt = calc_->sunAltitude * platform::math::kDeg2Rad,
              az = calc_->sunAzimuth * platform::math::kDeg2Rad;
  // The unit vector for a yaw equal to the azimuth, turning from +z towards +x, pitched down by
  // the altitude. Its y is negative while the sun is up, so the light travels downward.
  const Vec3 expected(std::sin(az) * std::cos(alt), -std::sin(alt), std::cos(az) * std::cos(alt));
  for (const platform::Node* n :
       {calc_->sceneLightTransform, calc_->skyboxLightTransform, calc_->lensFlareTransform})
    EXPECT_NEAR(glm::distance(Forward(n), expected), 0.f, 1e-4f) << n->name();
  EXPECT_FLOAT_EQ(calc_->lensFlare->brightness, 0.5f);
  EXPECT_EQ(calc_->lensFlare->color, calc_->sceneLight->color);
  EXPECT_EQ(calc_->skyboxLight->color, Vec4(1.f));
  EXPECT_FLOAT_EQ(settings_.skybox->GetFloat("_AtmosphereThickness"), 1.f);

  Set(*calc_, {50.08f, 14.42f, 1.f, 172, 21.f});
  // The wrapped range for a sun below the horizon; the flat scene light does not flatten the
  // stored altitude.
  EXPECT_GT(calc_->sunAltitude, 270.f);
  EXPECT_LT(calc_->sunAltitude, 360.f);
  EXPECT_NEAR(Forward(calc_->sceneLightTransform).y, 0.f, 1e-5f);
  EXPECT_NEAR(Forward(calc_->lensFlareTransform).y, 0.f, 1e-5f);
  EXPECT_GT(Forward(calc_->skyboxLightTransform).y, 0.1f);  // travels upward
  // At 354.02 the sun is 5.98 degrees down, so the thickness is about 5.98 * 0.04 + 1 = 1.24.
  EXPECT_NEAR(settings_.skybox->GetFloat("_AtmosphereThickness"), (360.f - calc_->sunAltitude) * 0.04f + 1.f,
              1e-5f);
}

TEST_F(SunCalculationTest, CreatorsMakeTheLightsFromTheTemplates) {
  EXPECT_EQ(sun_.childCount(), 3u);
  EXPECT_EQ(calc_->skyboxLightTransform->name(), "SL_SkyboxLight");
  EXPECT_EQ(calc_->sceneLightTransform->name(), "SL_SceneLight");
  EXPECT_EQ(calc_->lensFlareTransform->name(), "SL_LensFlare");
  EXPECT_FLOAT_EQ(calc_->skyboxLight->intensity, 8.f);
  EXPECT_EQ(calc_->skyboxLight->cullingMask, 0u);
  EXPECT_EQ(settings_.sun, calc_->skyboxLight);
  EXPECT_FLOAT_EQ(calc_->sceneLight->intensity, 1.f);
  EXPECT_EQ(calc_->sceneLight->cullingMask, 0xFFu);
  EXPECT_EQ(calc_->sceneLight->type, platform::LightType::Directional);
  EXPECT_EQ(calc_->sceneLight->shadows, platform::LightShadows::Soft);  // from the template
  // The colour lookup reaches a corrected altitude of 105 at most, so a table of 107 entries
  // covers that index and the one after it.
  EXPECT_GE(calc_->sunColorClear.size(), 107u);
  EXPECT_GE(calc_->sunColorOC.size(), 107u);

  // Existing children are taken, the last of a name winning; nothing new is made.
  SunLightCalculation again;
  platform::Node* second = nullptr;
  for (int k = 0; k < 2; ++k) second = sun_.AddChild("SL_SceneLight");
  // Null tells the caller there is nothing to attach. The child taken over is still moved to the
  // given position and ends up with a light.
  EXPECT_EQ(again.CreateSceneLight(Vec3(1.f, 2.f, 3.f), 1u, sun_, db_), nullptr);
  EXPECT_EQ(again.sceneLightTransform, second);
  EXPECT_NE(again.sceneLight, nullptr);
  EXPECT_EQ(second->position(), Vec3(1.f, 2.f, 3.f));
}

// Identical inputs change nothing even when a light was moved in between; a change of the
// overcast factor alone recomputes to exactly the same placement.
TEST_F(SunCalculationTest, CacheOfInputs) {
  const Inputs in{48.2f, 16.37f, 2.f, 200, 9.5f};
  Set(*calc_, in);
  const platform::Quat placed = calc_->sceneLightTransform->rotation();
  // Identity serves as a marker: had the second identical call recomputed, it would have
  // overwritten it.
  calc_->sceneLightTransform->SetRotation(platform::math::Identity());
  Set(*calc_, in);
  EXPECT_EQ(calc_->sceneLightTransform->rotation(), platform::math::Identity());

  Inputs cloudy = in;
  cloudy.overcast = 0.5f;
  Set(*calc_, cloudy);
  // Exact equality holds because overcast affects the colour and not the angles, so the same
  // arithmetic runs again.
  EXPECT_EQ(calc_->sceneLightTransform->rotation(), placed);
  EXPECT_FLOAT_EQ(calc_->lastOvercastFactor, 0.5f);
}

// Out-of-range inputs are clamped for the placement; the cache holds them as given.
TEST_F(SunCalculationTest, ClampsButCachesRawInputs) {
  // Each pair gives an out-of-range input and the value it must act like: latitude 95 as 90, day 0
  // as 1 and 400 as 366, hour 25 as 24, longitude 200 as 180, offset -13 as -12, north -5 as 0.
  struct Case {
    Inputs raw, clamped;
  } cases[] = {
      {{95.f, 10.f, 1.f, 100, 10.f}, {90.f, 10.f, 1.f, 100, 10.f}},
      {{40.f, 10.f, 1.f, 0, 10.f}, {40.f, 10.f, 1.f, 1, 10.f}},
      {{40.f, 10.f, 1.f, 400, 10.f}, {40.f, 10.f, 1.f, 366, 10.f}},
      {{40.f, 10.f, 1.f, 100, 25.f}, {40.f, 10.f, 1.f, 100, 24.f}},
      {{40.f, 200.f, -13.f, 100, 10.f, -5.f}, {40.f, 180.f, -12.f, 100, 10.f, 0.f}},
  };
  for (const auto& c : cases) {
    // The reference has neither tables nor lights; the angles don't depend on them.
    SunLightCalculation reference;
    Set(reference, c.clamped);
    Set(*calc_, c.raw);
    EXPECT_FLOAT_EQ(calc_->sunAltitude, reference.sunAltitude);
    EXPECT_FLOAT_EQ(calc_->sunAzimuth, reference.sunAzimuth);
    // Keeping the raw value lets a repeated latitude of 95 match the cache; a stored 90 would
    // differ from it on each call.
    EXPECT_EQ(calc_->lastLatitude, c.raw.lat);
    EXPECT_EQ(calc_->lastDayOfYear, c.raw.day);
    EXPECT_EQ(calc_->lastTimeInHours, c.raw.time);
    EXPECT_EQ(calc_->lastLongitude, c.raw.lon);
  }
}

TEST_F(SunCalculationTest, DisplayedAzimuthWrapsOrIsOverridden) {
  const Inputs base{50.08f, 14.42f, 1.f, 172, 12.f};
  Set(*calc_, base);
  const float trueAzimuth = calc_->sunAzimuth;
  Inputs turned = base;
  turned.north = 200.f;
  Set(*calc_, turned);
  // 178.01 + 200 passes a full circle, so 360 is taken off, leaving 18.01.
  EXPECT_NEAR(calc_->sunAzimuth, trueAzimuth + 200.f - 360.f, 1e-3f);

  // The override replaces the azimuth outright, ignoring the north of 200 still set in turned. It
  // is clamped and not wrapped: 400 shows as 360, not 40.
  for (auto [artistic, shown] : {std::pair{400.f, 360.f}, {-10.f, 0.f}, {123.f, 123.f}}) {
    Inputs o = turned;
    o.override = true;
    o.artistic = artistic;
    Set(*calc_, o);
    EXPECT_FLOAT_EQ(calc_->sunAzimuth, shown);
  }
}

TEST(SunCalculationRules, FlareBrightnessAndAtmosphere) {
  // Below the horizon the flare fades by 0.044 per degree from 0.22, reaching 0 at 355: 357.5
  // gives 0.22 - 2.5 * 0.044 = 0.11. Above it, full brightness of 0.5 is reached by 1.4 degrees.
  const std::pair<float, float> flare[] = {{0.f, 0.22f},    {1.4f, 0.5f}, {45.f, 0.5f}, {90.f, 0.5f},
                                           {357.5f, 0.11f}, {355.f, 0.f}, {300.f, 0.f}, {359.99f, 0.21956f}};
  for (auto [alt, b] : flare) EXPECT_NEAR(SunLightCalculation::FlareBrightness(alt), b, 1e-4f) << alt;
  // Thickness grows by 0.04 per degree below the horizon and stops at 2, reached at 335, which is
  // 25 degrees down.
  const std::pair<float, float> sky[] = {{0.f, 1.f},   {45.f, 1.f},  {359.f, 1.04f},
                                         {335.f, 2.f}, {300.f, 2.f}, {270.f, 2.f}};
  for (auto [alt, t] : sky) EXPECT_NEAR(SunLightCalculation::AtmosphereThickness(alt), t, 1e-5f) << alt;
}

TEST(SunCalculationRules, HalvesRoundToEven) {
  // Differs from std::round, which takes halves away from zero and would turn 2.5 into 3.
  const std::pair<double, double> cases[] = {{0.5, 0.0},   {1.5, 2.0},  {2.5, 2.0},
                                             {-0.5, -0.0}, {0.49, 0.0}, {1.51, 2.0}};
  for (auto [v, r] : cases) EXPECT_EQ(parvel::RoundHalfToEven(v), r) << v;
}

// Colour lookups by corrected altitude, interpolated between whole degrees.
TEST(SunCalculationRules, SunlightColor) {
  // Each entry stores its own index, in red for the clear table and in green for the overcast one,
  // so a returned colour shows which entries it came from.
  std::string json = R"({"sunColorClear": [)";
  std::string oc = R"(], "sunColorOC": [)";
  for (int i = 0; i < 107; ++i) {
    json += (i ? "," : "") + std::string(R"({"r":)") + std::to_string(i) + R"(,"g":0,"b":0,"a":1})";
    oc += (i ? "," : "") + std::string(R"({"r":0,"g":)") + std::to_string(i) + R"(,"b":0,"a":1})";
  }
  auto calc = SunLightCalculation::CreateFromJSON(json + oc + "]}");
  // The corrected altitude is the signed altitude plus 15, held between 0 and 105. So 350 means
  // -10 and gives 5, 120 stops at 105, and 10.5 gives 25.5, halfway between entries 25 and 26.
  const std::pair<float, float> cases[] = {{90.f, 105.f}, {120.f, 105.f}, {200.f, 0.f},
                                           {350.f, 5.f},  {10.5f, 25.5f}, {0.f, 15.f}};
  for (auto [alt, c] : cases) {
    const Vec4 color = calc->SunlightColor(alt, 0.f);
    EXPECT_FLOAT_EQ(calc->colorAltitude, c) << alt;
    EXPECT_NEAR(color.x, c, 1e-4f) << alt;
  }
  // Half overcast: halfway between the clear and the overcast colour.
  const Vec4 mixed = calc->SunlightColor(10.5f, 0.5f);
  EXPECT_NEAR(mixed.x, 25.5f / 2.f, 1e-4f);
  EXPECT_NEAR(mixed.y, 25.5f / 2.f, 1e-4f);
  // Outside the table is an error, not a read past its end.
  EXPECT_THROW(calc->SunlightColor(-1.f, 0.f), std::out_of_range);
  // An altitude of 45 asks for entry 60, far beyond a table of one.
  auto small = SunLightCalculation::CreateFromJSON(R"({"sunColorClear": [{"r":1}]})");
  EXPECT_THROW(small->SunlightColor(45.f, 0.f), std::out_of_range);
  // Without tables the calculation still places the sun.
  auto none = SunLightCalculation::CreateFromJSON("{}");
  none->SetSun(50.f, 14.f, 1.f, 100, 12.f, 0.f, 0.f, 0.f, false);
  EXPECT_GT(none->sunAltitude, 0.f);
}

TEST(SunCalculationRules, BadSunDataIsAnError) {
  // Covers empty text, broken JSON, a wrong top-level type, a table that is no array and a channel
  // that is no number. Exceptions from nlohmann::json do not derive from std::runtime_error, so
  // they must be converted before leaving CreateFromJSON.
  for (const char* text :
       {"", "not json", "[1,2]", R"({"sunColorClear": 5})", R"({"sunColorOC": [{"r":"x"}]})"})
    EXPECT_THROW(SunLightCalculation::CreateFromJSON(text), std::runtime_error) << text;
}

}  // namespace
