/*
 * Sets up the `resellers` subcommand and does its work when the command line picks it. The parser
 * fills a shared options struct; the callback checks how the options were given and hands the
 * struct to Run. Run turns the text of --here into a position, reads and parses the list, measures
 * and sorts by distance if there is a position, then prints the entries that match the search. A
 * mistake in the arguments ends with exit code 2, a list that can't be read or parsed with 1.
 */
#include "main/resellers_command.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "composition/application.h"
#include "main/commands.h"
#include "platform/storage/files.h"
#include "platform/text/numbers.h"
#include "resellers/calc_distance.h"
#include "resellers/reseller_file_provider.h"
#include "resellers/reseller_list.h"

namespace parvel {

namespace {

struct ResellersOptions {
  std::string file;
  std::string here;
  // Set from the option's count, so that an empty --here is refused as a bad position instead of
  // passing for no position at all.
  bool hereGiven = false;
  std::string search;
};

struct Position {
  float latitude;
  float longitude;
};

// The position, or why the text is not one.
std::optional<Position> ParsePosition(const std::string& text, std::string& why) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) {
    why = "--here wants LAT,LON (two numbers and a comma)";
    return std::nullopt;
  }
  auto lat = platform::ParseInvariantFloat(std::string_view(text).substr(0, comma));
  auto lon = platform::ParseInvariantFloat(std::string_view(text).substr(comma + 1));
  // The finite check has to come before the range checks: comparisons with NaN are false, so a NaN
  // would pass both of them.
  if (!lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon)) {
    why = "--here wants LAT,LON in decimal degrees with a decimal point";
    return std::nullopt;
  }
  if (*lat < -90.f || *lat > 90.f) {
    why = fmt::format("--here: the latitude {:g} is out of range (from -90 to 90)", *lat);
    return std::nullopt;
  }
  if (*lon < -180.f || *lon > 180.f) {
    why = fmt::format("--here: the longitude {:g} is out of range (from -180 to 180)", *lon);
    return std::nullopt;
  }
  return Position{*lat, *lon};
}

int Run(const ResellersOptions& o) {
  std::optional<Position> here;
  if (o.hereGiven) {
    std::string why;
    here = ParsePosition(o.here, why);
    if (!here) {
      std::cerr << "parvel resellers: " << why << ", got \"" << o.here << "\"\n";
      return 2;
    }
  }
  const std::filesystem::path file =
      o.file.empty() ? Application::DefaultContentRoot() / "resellers" /
                           (std::string(ResellerFileProvider::_defaultResourceFileName) + ".xml")
                     : std::filesystem::path(o.file);
  std::string bytes;
  try {
    bytes = platform::ReadFileBytes(file);
  } catch (const platform::FileError& e) {
    std::cerr << "parvel resellers: " << e.what() << "\n";
    return 1;
  }
  std::string error;
  auto list = ReadResellerList(std::string_view(bytes), &error);
  if (!list) {
    std::cerr << "parvel resellers: " << file.string() << " is not a reseller list: " << error << "\n";
    return 1;
  }
  auto& resellers = list->resellers;
  if (here) {
    // Only entries with a valid location get a distance; the others keep the one they came with.
    // This must happen before the sort, which works on these values.
    for (auto& r : resellers)
      if (r.isLocationValid())
        r.distance = static_cast<float>(
            CalcDistance(here->latitude, here->longitude, r.latitudeAsFloat(), r.longitudeAsFloat()));
    SortByDistance(resellers, -1);
  }
  // These are indices into the list in its present order, so the search has to follow the sort.
  // Sorting afterwards would make them point at other resellers.
  const std::vector<int> shown = SearchResellers(resellers, o.search);
  for (int i : shown) {
    const auto& r = resellers[static_cast<size_t>(i)];
    std::cout << r.company << " | " << r.street << " " << r.town << " | " << DistanceText(r.distance) << "\n";
  }
  // An empty list and a search without a match get different texts, but neither is an error: both
  // end with 0.
  if (shown.empty())
    std::cout << (resellers.empty() ? std::string("The reseller list is empty")
                                    : "No reseller found for \"" + o.search + "\"")
              << "\n";
  return 0;
}

}  // namespace

void AddResellersCommand(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("resellers", "List the resellers as the chooser shows them");
  AddLogOptions(*cmd);
  // The parser writes into this struct after this function has returned; the callback's copy of
  // the pointer keeps it alive until then.
  auto o = std::make_shared<ResellersOptions>();
  auto* file = cmd->add_option("--file", o->file, "Reseller list (XML); the packaged list by default");
  auto* here = cmd->add_option("--here", o->here, "Order by distance from LAT,LON (decimal degrees)");
  cmd->add_option("--search", o->search, "Show only resellers whose company, town or street contain TEXT");
  cmd->callback([o, here, file] {
    o->hereGiven = here->count() > 0;
    // Run takes an empty name as a wish for the packaged list, so an empty --file must be caught
    // here, where the count still tells the two apart.
    if (file->count() > 0 && o->file.empty()) {
      std::cerr << "parvel resellers: --file needs a file name (it was given as an empty text)\n";
      SetExitCode(2);
      return;
    }
    try {
      SetExitCode(Run(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel resellers: " << e.what() << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
