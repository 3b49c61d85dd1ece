#pragma once
#include <CLI/CLI.hpp>

namespace parvel {
// `parvel shade`: the hours of a product's shade on the terrace over a day, as a map on the
// picture of the scene and, with --animation, the day as an animated WebP.
void AddShadeCommand(CLI::App& cli);
}  // namespace parvel
