#pragma once
// Subcommands of the `parvel` command. Each adds itself in commands.cpp.
#include <CLI/CLI.hpp>

namespace parvel {

void AddCommands(CLI::App& cli);
// Exit status left by the subcommand that ran.
int ExitCode();
void SetExitCode(int code);

}  // namespace parvel
