/*
 * Reads the scene's date and time from JSON and converts the 1-based slider positions to labels
 * and back to a DateTime. A missing or empty text leaves sceneTime as it was.
 */
#include "sun/scene_time.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/load_context.h"

namespace parvel {

void SceneTime::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  const auto text = ctx.Optional<std::string>(data, "sceneTime", "");
  if (text.empty()) return;
  const auto parsed = DateTime::Parse(text);
  if (!parsed) ctx.Fail("sceneTime", "expected a date and time as YYYY-MM-DD HH:MM:SS, got '" + text + "'");
  sceneTime = *parsed;
}

std::string SceneTimeSliders::MinuteLabel(int minuteOfDay) {
  // The hours of a duration within its day, as a clock shows them.
  const int minutes = std::max(minuteOfDay - 1, 0);
  // Minute 1440 gives 1439, shown as 23:59; the % 24 makes 1441 wrap to 00:00.
  return fmt::format("{:02}:{:02}", minutes / 60 % 24, minutes % 60);
}

std::string SceneTimeSliders::DayLabel(int year, int dayOfYear) {
  const DateTime d = DateTime{year, 1, 1, 0, 0, 0}.AddDays(dayOfYear - 1);
  return fmt::format("{:02}.{:02}", d.day, d.month);
}

DateTime SceneTimeSliders::SceneTimeOf(int year, int dayOfYear, int minuteOfDay) {
  // Day 60 becomes 29 February in a leap year, otherwise 1 March.
  return DateTime{year, 1, 1, 0, 0, 0}.AddDays(dayOfYear - 1).AddMinutes(minuteOfDay - 1);
}

}  // namespace parvel
