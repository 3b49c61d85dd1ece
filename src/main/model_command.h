#pragma once
#include <CLI/CLI.hpp>

namespace parvel {
// `parvel model FILE`: a product designer's check of a model file, as the app would load it, with
// an optional preview picture on the yard's facade.
void AddModelCommand(CLI::App& cli);
}  // namespace parvel
