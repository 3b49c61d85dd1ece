/*
 * Checks the calendar arithmetic, text parsing and slider conversions of DateTime, and the asset
 * that carries one. Most tests walk a table of dates, so a failure prints the date or number
 * concerned. The slider test goes both ways: day and minute numbers become a DateTime, which must
 * give the same numbers back. The asset test works through the type registry and a load context
 * instead of calling Parse directly.
 */
#include "sun/scene_time.h"

#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/storage/content_error.h"
#include "sun/sun_types.h"

namespace {

using parvel::DateTime;

TEST(DateTime, DayOfYearAndLeapYears) {
  // The cases straddle the leap day: 1 March is day 31 + 28 + 1 = 60 in 2023 but 31 + 29 + 1 = 61
  // in 2000. 1900 is no leap year because a century must divide by 400.
  struct Case {
    DateTime t;
    int day;
    bool leap;
  } cases[] = {
      {{2024, 2, 29, 14, 30, 15}, 60, true},
      {{2023, 3, 1}, 60, false},
      {{2024, 12, 31}, 366, true},
      {{2023, 12, 31}, 365, false},
      {{1900, 3, 1}, 60, false},
      {{2000, 3, 1}, 61, true},
      {{2026, 1, 1}, 1, false},
      {{2026, 6, 21}, 172, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.dayOfYear(), c.day) << c.t.ToString();
    EXPECT_EQ(c.t.isLeapYear(), c.leap) << c.t.ToString();
  }
}

TEST(DateTime, ArithmeticAcrossDaysAndYears) {
  const DateTime jan1{2024, 1, 1};
  // 1 January is day 1, so adding 59 days lands on day 60, which is 29 February in 2024.
  EXPECT_EQ(jan1.AddDays(59).AddMinutes(14 * 60 + 30).AddSeconds(15), (DateTime{2024, 2, 29, 14, 30, 15}));
  EXPECT_EQ((DateTime{2023, 12, 31, 23, 59, 59}).AddSeconds(1), (DateTime{2024, 1, 1}));
  EXPECT_EQ((DateTime{2018, 12, 21, 22, 23, 0}).AddSeconds(-1), (DateTime{2018, 12, 21, 22, 22, 59}));
  // No 29 February lies between these dates, so the difference, in seconds, is exactly 365 days.
  EXPECT_EQ((DateTime{2019, 12, 21, 22, 23, 0}) - (DateTime{2018, 12, 21, 22, 23, 0}), 365 * 86400);
  // Seconds count from the start of 1970, and earlier times are negative: one hour before it is
  // -3600.
  EXPECT_EQ((DateTime{1969, 12, 31, 23, 0, 0}).ToSeconds(), -3600);
}

TEST(DateTime, ParseRejectsMalformedAndImpossibleDates) {
  EXPECT_EQ(DateTime::Parse("2024-02-29 14:30:15"), (DateTime{2024, 2, 29, 14, 30, 15}));
  EXPECT_EQ(DateTime::Parse("2024-02-29T14:30:15"), (DateTime{2024, 2, 29, 14, 30, 15}));
  for (const char* bad : {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00",
                          "2024-1-1 0:0:0", "", "2024-01-01 00:00:0x"})
    EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

// The date and time screen's sliders: 1-based minute of the day and day of the year.
TEST(SceneTimeSliders, LabelsAndTheSceneTimeOfBothSliders) {
  using parvel::SceneTimeSliders;
  // Both sliders start at 1, so minute 541 is 540 minutes after midnight, 09:00, and 1440 is
  // 23:59. Day labels put the day before the month.
  struct Case {
    int year, day, minute;
    const char* dayLabel;
    const char* minuteLabel;
    DateTime time;
  } cases[] = {
      {2025, 1, 1, "01.01", "00:00", {2025, 1, 1, 0, 0, 0}},
      {2025, 1, 1440, "01.01", "23:59", {2025, 1, 1, 23, 59, 0}},
      {2025, 60, 541, "01.03", "09:00", {2025, 3, 1, 9, 0, 0}},
      {2024, 60, 1021, "29.02", "17:00", {2024, 2, 29, 17, 0, 0}},
      {2025, 172, 541, "21.06", "09:00", {2025, 6, 21, 9, 0, 0}},
      {2024, 366, 1440, "31.12", "23:59", {2024, 12, 31, 23, 59, 0}},
      {2025, 365, 1440, "31.12", "23:59", {2025, 12, 31, 23, 59, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SceneTimeSliders::DayLabel(c.year, c.day), c.dayLabel) << c.year << " " << c.day;
    EXPECT_EQ(SceneTimeSliders::MinuteLabel(c.minute), c.minuteLabel) << c.minute;
    const DateTime t = SceneTimeSliders::SceneTimeOf(c.year, c.day, c.minute);
    EXPECT_EQ(t, c.time) << t.ToString();
    EXPECT_EQ(SceneTimeSliders::DayOf(t), c.day);
    EXPECT_EQ(SceneTimeSliders::MinuteOf(t), c.minute);
  }
  EXPECT_EQ(SceneTimeSliders::LastDay(2024), 366);
  EXPECT_EQ(SceneTimeSliders::LastDay(2025), 365);
  EXPECT_EQ(SceneTimeSliders::LastDay(2100), 365);
  // The minute the clock shows, seconds dropped.
  EXPECT_EQ(SceneTimeSliders::MinuteOf({2025, 7, 15, 23, 59, 42}), 1440);
}

TEST(SceneTimeAsset, LoadsItsDateOrFailsNamingTheField) {
  platform::AssetDatabase db(PARVEL_CONTENT_DIR);
  // Registration has to come before Create, which looks the type up by name.
  parvel::RegisterSunTypes(db);
  auto& factory = db.assetTypes();
  auto asset = factory.Create("SceneTime");
  platform::LoadContext ctx(db, "t.assets.json");
  asset->Load(nlohmann::json::parse(R"({"sceneTime": "2024-02-29 14:30:15"})"), ctx);
  EXPECT_EQ(static_cast<parvel::SceneTime&>(*asset).sceneTime, (DateTime{2024, 2, 29, 14, 30, 15}));
  try {
    asset->Load(nlohmann::json::parse(R"({"sceneTime": "yesterday"})"), ctx);
    // Reached only if Load accepts the bad text; the exception is required, and its message must
    // name the field.
    FAIL();
  } catch (const platform::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("sceneTime"), std::string::npos);
  }
}

}  // namespace
