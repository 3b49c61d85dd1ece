#pragma once
// Subcommands of the `parvel` command. Each adds itself in commands.cpp.
#include <CLI/CLI.hpp>

namespace parvel {

void AddCommands(CLI::App& cli);
// The diagnostic log stays off the terminal: to `--log FILE` (default: parvel.log in the temporary
// folder), and also to stderr with `--verbose`. Set once the subcommand's arguments are read.
// With `withFile` false only `--verbose` is added (the command names its own log file). `verbose`,
// when given, learns whether `--verbose` was asked for.
void AddLogOptions(CLI::App& cmd, bool withFile = true, bool* verbose = nullptr);
// Exit status left by the subcommand that ran.
int ExitCode();
void SetExitCode(int code);

// A number from min to max inclusive; refuses not-a-number and infinities, and names the range.
CLI::Validator NumberRange(double min, double max);

}  // namespace parvel
