#include <CLI/CLI.hpp>

#include "main/commands.h"
#include "platform/log/terminal.h"

int main(int argc, char** argv) {
  // Everything printed may carry names from files and lists: none of it may drive the terminal.
  const platform::TerminalGuard terminal;
  CLI::App cli{"parvel: try exterior sun protection on your own house in augmented reality"};
  cli.require_subcommand(1);
  parvel::AddCommands(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return parvel::FinalExitCode();
}
