#pragma once
#include <CLI/CLI.hpp>

namespace parvel {

// parvel designs --data DIR [--show ID]: the designs kept in a data folder, one line each, newest
// first; or one design as its document.
void AddDesignsCommand(CLI::App& cli);

}  // namespace parvel
