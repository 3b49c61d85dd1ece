#pragma once
#include <CLI/CLI.hpp>

namespace parvel {
// `parvel resellers`: the reseller list as the chooser shows it.
void AddResellersCommand(CLI::App& cli);
}  // namespace parvel
