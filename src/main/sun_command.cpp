/*
 * Works out where the sun stands for a place, day and clock time and prints it. AddSunCommand
 * binds the options to one shared SunOptions; its callback settles the day of the year and hands
 * the options to RunSun. RunSun hangs the sky light, lens flare and scene light under a temporary
 * node, lets the calculation set them, then prints from the calculation and, with --verbose, from
 * the lights themselves. Bad input, a missing data resource or an exception gives a message on
 * stderr and exit code 1.
 */
#include "main/sun_command.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <memory>

#include <fmt/format.h>

#include "main/commands.h"
#include "platform/content/asset_database.h"
#include "platform/render/light.h"
#include "platform/scene/node.h"
#include "sun/date_time.h"
#include "sun/sun_light.h"
#include "sun/sun_light_calculation.h"
#include "sun/sun_types.h"

namespace parvel {

namespace {
// Latitude, longitude, UTC offset and time are required options, so their initial values never
// reach RunSun. RunSun does not read the date either: the callback first turns it into dayOfYear.
struct SunOptions {
  float latitude = 0.f;
  float longitude = 0.f;
  float offsetUTC = 0.f;
  int dayOfYear = 1;
  std::string date;
  float timeInHours = 12.f;
  float north = 0.f;
  std::string content = PARVEL_CONTENT_DIR;
  bool verbose = false;
};

// The compass word of an azimuth (degrees from north, clockwise): one of the 16 points.
const char* CompassPoint(float azimuth) {
  static const char* const points[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                       "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
  // fmod keeps the sign of its input, so a turn is added and taken off again: -10 becomes 350,
  // while 370 becomes 10.
  const float a = std::fmod(std::fmod(azimuth, 360.f) + 360.f, 360.f);
  // Each word covers 22.5 degrees centred on its heading, hence the half added before floor. The %
  // 16 closes the circle: 350 / 22.5 + 0.5 is 16.06, which floors to 16 and wraps to 0, N.
  return points[static_cast<int>(std::floor(a / 22.5f + 0.5f)) % 16];
}

// Angles read back from a rotation in [0, 360), printed so that 359.999 and -0 read as 0.00.
std::string Angle(float degrees) {
  // Must come before the next step: 359.998 turns into -0.002 here, and only then is it small
  // enough to be flattened to 0.
  if (degrees >= 359.995f) degrees -= 360.f;
  if (std::fabs(degrees) < 0.005f) degrees = 0.f;
  return fmt::format("{:.2f}", degrees);
}

// Returns the exit code. Exceptions are left to the callback, which reports them.
int RunSun(const SunOptions& o) {
  platform::AssetDatabase db(o.content);
  RegisterSunTypes(db);
  const auto text = db.TryReadResourceText(SunLight::kSunDataResource);
  if (!text) {
    std::cerr << "parvel sun: the sun data resource \"" << SunLight::kSunDataResource
              << "\" is missing under " << o.content << "\n";
    return 1;
  }
  auto calc = SunLightCalculation::CreateFromJSON(*text);
  platform::Node sun("Sun");
  const platform::Vec3 pos(0.f);
  // A Create call may give back nothing, and then no child is added. The node is local, so it
  // lasts until the read-backs below are done.
  if (auto made = calc->CreateSkyboxLight(pos, 0u, sun, db, nullptr)) sun.AddChild(std::move(made));
  if (auto made = calc->CreateLensFlare(pos, sun, db)) sun.AddChild(std::move(made));
  if (auto made = calc->CreateSceneLight(pos, 0xFFFFFFFFu, sun, db)) sun.AddChild(std::move(made));
  // Runs after the lights are made and before anything is read back, as all values printed below
  // are taken from the state this call leaves.
  calc->SetSun(o.latitude, o.longitude, o.offsetUTC, o.dayOfYear, o.timeInHours, o.north, 0.f, 0.f, false);

  // The engine keeps angles in [0, 360); a person reads a sun below the horizon as negative.
  const float altitude = calc->sunAltitude > 180.f ? calc->sunAltitude - 360.f : calc->sunAltitude;
  // An engine altitude of 350 prints as -10.00 with the horizon note; exactly 0 gets no note.
  std::cout << fmt::format("altitude={:.2f} azimuth={:.2f} direction={}{}\n", altitude, calc->sunAzimuth,
                           CompassPoint(calc->sunAzimuth), altitude < 0.f ? " (below the horizon)" : "");
  if (!o.verbose) return 0;
  const platform::Vec3 light = calc->sceneLightTransform->eulerAngles();
  std::cout << "sceneLight pitch=" << Angle(light.x) << " yaw=" << Angle(light.y)
            << " roll=" << Angle(light.z) << "\n";
  const platform::Vec3 sky = calc->skyboxLightTransform->eulerAngles();
  std::cout << "skyboxLight pitch=" << Angle(sky.x) << " yaw=" << Angle(sky.y) << "\n";
  std::cout << fmt::format("lensFlare brightness={:.2f}\n", calc->lensFlare->brightness);
  // Takes the engine's angle in [0, 360), not the signed altitude printed above.
  std::cout << fmt::format("atmosphereThickness={:.2f}\n",
                           SunLightCalculation::AtmosphereThickness(calc->sunAltitude));
  return 0;
}
}  // namespace

void AddSunCommand(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("sun",
                                 "Where the sun stands for a place, a day and a local time (with --verbose "
                                 "also the scene's light, sky light and lens flare)");
  // CLI11 writes into these fields and runs the callback during parsing, after this function has
  // returned. The callback's copy of the pointer keeps them alive until then.
  auto o = std::make_shared<SunOptions>();
  AddLogOptions(*cmd, true, &o->verbose);
  cmd->add_option("--lat", o->latitude, "Latitude in degrees, north positive")
      ->required()
      ->check(NumberRange(-90, 90));
  cmd->add_option("--lon", o->longitude, "Longitude in degrees, east positive")
      ->required()
      ->check(NumberRange(-180, 180));
  cmd->add_option("--utc", o->offsetUTC, "Hours the local clock is ahead of UTC")
      ->required()
      ->check(NumberRange(-14, 14));
  auto* day =
      cmd->add_option("--day", o->dayOfYear, "Day of the year, 1 for 1 January")->check(NumberRange(1, 366));
  // Giving both options is a parse error, so the callback sees at most one of them.
  cmd->add_option("--date", o->date, "Or the date as YYYY-MM-DD (gives the day of the year)")->excludes(day);
  cmd->add_option("--time", o->timeInHours, "Local clock time in hours (15.5 for 15:30)")
      ->required()
      ->check(NumberRange(0, 24));
  cmd->add_option("--north", o->north, "Degrees added to the true azimuth")->check(NumberRange(-360, 360));
  cmd->add_option("--content", o->content, "Content folder");
  cmd->callback([o, day] {
    if (!o->date.empty()) {
      // The parser wants a time as well, so midnight is appended. The year matters: 1 March is day
      // 61 in a leap year and day 60 otherwise.
      const auto parsed = DateTime::Parse(o->date + " 00:00:00");
      if (!parsed) {
        std::cerr << "parvel sun: --date expects YYYY-MM-DD, got '" << o->date << "'\n";
        SetExitCode(1);
        return;
      }
      o->dayOfYear = parsed->dayOfYear();
    } else if (day->count() == 0) {
      // dayOfYear starts at 1, so its value cannot show whether --day was given; the option's
      // count can. Without this check a forgotten day would pass as 1 January.
      std::cerr << "parvel sun: give the day as --day N or --date YYYY-MM-DD\n";
      SetExitCode(1);
      return;
    }
    try {
      SetExitCode(RunSun(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel sun: " << e.what() << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
