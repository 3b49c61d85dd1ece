#pragma once
// Subcommands of the `parvel` command. Each adds itself in commands.cpp.
#include <string>
#include <utility>
#include <vector>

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
// The same, failed (and said on stderr) when the subcommand's --log file could not be written.
int FinalExitCode();
void SetExitCode(int code);

// `--scheme SET=IDX` values as (set, index) pairs; false with the message when one is not two
// whole numbers.
bool ParseSchemes(const std::vector<std::string>& values, std::vector<std::pair<int, int>>& schemes,
                  std::string& error);

// A number from min to max inclusive; refuses not-a-number and infinities, and names the range.
CLI::Validator NumberRange(double min, double max);

}  // namespace parvel
