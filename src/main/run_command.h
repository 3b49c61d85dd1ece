#pragma once
#include <CLI/CLI.hpp>

namespace parvel {
// `parvel run`: the headless session.
void AddRunCommand(CLI::App& cli);
}  // namespace parvel
