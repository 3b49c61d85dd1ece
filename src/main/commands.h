#pragma once
// Subcommands of the `parvel` command. Each adds itself in commands.cpp.
#include <CLI/CLI.hpp>

namespace parvel {

void AddCommands(CLI::App& cli);
// Exit status left by the subcommand that ran.
int ExitCode();
void SetExitCode(int code);

// A number from min to max inclusive; refuses not-a-number and infinities, and names the range.
CLI::Validator NumberRange(double min, double max);

}  // namespace parvel
