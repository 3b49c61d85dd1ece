#pragma once
// The shared date and time of the simulated sun: the one asset written at run time (by the
// heading controller at start and by the date and time screen).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/asset.h"
#include "sun/date_time.h"

namespace parvel {

class SceneTime : public platform::Asset {
 public:
  DateTime sceneTime;

  // Optional "sceneTime": "YYYY-MM-DD HH:MM:SS".
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

// The date and time screen's two sliders, both 1-based within one year: minute 1 is 00:00 and
// minute 1440 is 23:59; day 1 is 1 January and the last day is 365 or, in a leap year, 366.
struct SceneTimeSliders {
  static int LastDay(int year) { return DateTime::IsLeapYear(year) ? 366 : 365; }
  static int DayOf(const DateTime& t) { return t.dayOfYear(); }
  static int MinuteOf(const DateTime& t) { return t.hour * 60 + t.minute + 1; }
  // "hh:mm" of minuteOfDay - 1 minutes.
  static std::string MinuteLabel(int minuteOfDay);
  // "dd.MM" of 1 January of year plus dayOfYear - 1 days.
  static std::string DayLabel(int year, int dayOfYear);
  // 1 January of year at 00:00:00 plus dayOfYear - 1 days plus minuteOfDay - 1 minutes.
  static DateTime SceneTimeOf(int year, int dayOfYear, int minuteOfDay);
};

}  // namespace parvel
