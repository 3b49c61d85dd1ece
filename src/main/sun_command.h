#pragma once
#include <CLI/CLI.hpp>

namespace parvel {

// parvel sun --lat D --lon D --utc H --day N --time H [--north D]: where the sun stands
// (--date YYYY-MM-DD may stand for --day).
void AddSunCommand(CLI::App& cli);

}  // namespace parvel
